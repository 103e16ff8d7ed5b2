# The one place that picks the platform layer's system folders. Each system's file sets
#   KB_SYSTEM_SOURCES    the services the readers and the store stand on (files, code page),
#   KB_PLATFORM_SOURCES  the interfaces' implementations and the native platform that wires them,
#   KB_SYSTEM_LIBS       the system libraries those services link,
#   KB_PLATFORM_LIBS     the system libraries only the platform layer links,
#   KB_PLATFORM_PUBLIC_LIBS  the Qt parts the platform layer hands on to its users,
#   KB_PLATFORM          the system's name (linux, windows), which tests/ uses to leave out
#                        the tests of another system's services,
#   KB_PROGRAM_SOURCES, KB_PROGRAM_PROPERTIES  what the program itself takes besides main.cpp
#                        (a resource script, the subsystem).
# To add a system, add its folders under platform/ and a platform_<system>.cmake beside this.
if(WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/platform_windows.cmake)
elseif(UNIX AND NOT APPLE)
    include(${CMAKE_CURRENT_LIST_DIR}/platform_linux.cmake)
else()
    message(FATAL_ERROR "Kestrelbar has no platform layer for ${CMAKE_SYSTEM_NAME} yet")
endif()
