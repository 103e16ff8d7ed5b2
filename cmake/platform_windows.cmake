# Windows (built natively with MSYS2's MinGW-w64 Qt, or cross-built on Debian): Win32 for the
# files, the code page, the windows, the keys, the shell, the notification-area icon and the
# registry store; Qt for the dialogs and the message boxes.
set(KB_PLATFORM windows)

set(KB_SYSTEM_FOLDERS system/win)
set(KB_PLATFORM_FOLDERS platform/win)

# user32, shell32, advapi32 (the registry) and ole32 (the shell's memory) come with every
# MinGW link; named here so that nothing rests on the compiler's defaults.
set(KB_SYSTEM_LIBS shell32 ole32)
set(KB_PLATFORM_LIBS user32 shell32 advapi32 ole32)
set(KB_PLATFORM_PUBLIC_LIBS)

# A program for the desktop (no console window), with its icon.
set(KB_PROGRAM_SOURCES platform/win/kestrelbar.rc)
set(KB_PROGRAM_PROPERTIES WIN32_EXECUTABLE TRUE)

set(KB_TEST_SYSTEM windows)

# Qt's dialogs speak Japanese through qtbase_ja.qm, which the program looks for in
# translations/ beside itself first. A cross-built Qt has no translations of its own; the
# host's are the same files on every system (Debian: qt6-translations-l10n). Copied beside
# kestrelbar.exe and beside the test programs, which run from the build folder.
set(KB_QT_JA_TRANSLATION "/usr/share/qt6/translations/qtbase_ja.qm"
    CACHE FILEPATH "qtbase_ja.qm to put beside the Windows programs")
if(EXISTS "${KB_QT_JA_TRANSLATION}")
    foreach(dir "${CMAKE_BINARY_DIR}/translations" "${CMAKE_BINARY_DIR}/tests/translations")
        configure_file("${KB_QT_JA_TRANSLATION}" "${dir}/qtbase_ja.qm" COPYONLY)
    endforeach()
else()
    message(WARNING "No ${KB_QT_JA_TRANSLATION}: Qt's dialogs stay in English "
                    "unless the Qt used has its own translations")
endif()
