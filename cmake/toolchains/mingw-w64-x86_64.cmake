# Cross-building for 64-bit Windows on Debian with MinGW-w64 (the posix thread model, which
# Qt 6 needs). Used for Qt itself and for Kestrelbar; KB_QT_WINDOWS_PREFIX adds the Qt built by
# scripts/build-qt-windows to the places searched for libraries and packages.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KB_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KB_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KB_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${KB_MINGW}-windres)
set(CMAKE_AR ${KB_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${KB_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${KB_MINGW})
if(DEFINED ENV{KB_QT_WINDOWS_PREFIX})
    list(APPEND CMAKE_FIND_ROOT_PATH $ENV{KB_QT_WINDOWS_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The build machine's pkg-config would hand out Linux libraries.
set(PKG_CONFIG_EXECUTABLE "" CACHE FILEPATH "" FORCE)

# ctest runs the Windows test programs through Wine.
if(EXISTS /usr/lib/wine/wine64)
    set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
endif()
