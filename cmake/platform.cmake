# The one place that picks the platform layer's system folders. Each system's file sets
#   KB_SYSTEM_SOURCES    the services the readers and the store stand on (files, code page),
#   KB_PLATFORM_SOURCES  the interfaces' implementations and the native platform that wires them,
#   KB_PLATFORM_LIBS     the system libraries only the platform layer links.
# To add a system, add its folders under platform/ and a platform_<system>.cmake beside this.
if(UNIX AND NOT APPLE)
    include(${CMAKE_CURRENT_LIST_DIR}/platform_linux.cmake)
else()
    message(FATAL_ERROR "Kestrelbar has no platform layer for ${CMAKE_SYSTEM_NAME} yet")
endif()
