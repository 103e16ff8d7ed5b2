# Linux and the other X11 desktops: POSIX files, glibc's iconv, X11 for windows and keys, Qt for
# dialogs, the tray and file facts.
find_package(X11 REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS DBus)
set(KB_PLATFORM linux)

set(KB_SYSTEM_FOLDERS system/posix)
set(KB_PLATFORM_FOLDERS platform/linux platform/x11)
set(KB_SYSTEM_LIBS)

set(KB_PLATFORM_LIBS X11::X11 X11::Xi)
set(KB_PLATFORM_PUBLIC_LIBS Qt6::DBus)

set(KB_TEST_SYSTEM linux)

include(${CMAKE_CURRENT_LIST_DIR}/hardening.cmake)
