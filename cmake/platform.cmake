# The one place that picks each system's folders. Every folder is globbed, so a file is listed
# by being where it is: the interfaces and what both systems share at the top of system/ and
# platform/ (and platform/qt/, the implementations that need nothing but Qt), each system's own
# files in its folders, named <service>_<system>. The system's file sets
#   KB_SYSTEM_FOLDERS    its folders under system/ (file stamps, code page, files, user folders),
#   KB_PLATFORM_FOLDERS  its folders under platform/ (the interfaces' implementations and the
#                        native platform that wires them),
#   KB_SYSTEM_LIBS       the system libraries the system layer links,
#   KB_PLATFORM_LIBS     the system libraries only the platform layer links,
#   KB_PLATFORM_PUBLIC_LIBS  the Qt parts the platform layer hands on to its users,
#   KB_PLATFORM          the system's name (linux, windows): tests/<name>/ holds its own tests,
#   KB_TEST_SYSTEM       the ending of the tests' own per-system sources (tests/support/),
#   KB_PROGRAM_SOURCES, KB_PROGRAM_PROPERTIES  what the program itself takes besides main.cpp
#                        (a resource script, the subsystem).
# To add a system, add its folders and a platform_<system>.cmake beside this.
if(WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/platform_windows.cmake)
elseif(UNIX AND NOT APPLE)
    include(${CMAKE_CURRENT_LIST_DIR}/platform_linux.cmake)
else()
    message(FATAL_ERROR "Kestrelbar has no platform layer for ${CMAKE_SYSTEM_NAME} yet")
endif()

function(kb_glob_folders out)
    set(files)
    foreach(folder ${ARGN})
        file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp
             ${CMAKE_SOURCE_DIR}/${folder}/*.h)
        list(APPEND files ${found})
    endforeach()
    set(${out} ${files} PARENT_SCOPE)
endfunction()

kb_glob_folders(KB_SYSTEM_SOURCES system ${KB_SYSTEM_FOLDERS})
kb_glob_folders(KB_PLATFORM_SOURCES platform platform/qt ${KB_PLATFORM_FOLDERS})
