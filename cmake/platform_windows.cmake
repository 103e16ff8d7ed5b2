# Windows (built natively with MSYS2's MinGW-w64 Qt, or cross-built on Debian): Win32 for the
# files, the code page, the windows, the keys, the shell and the registry store; Qt for the
# dialogs, the message boxes and the notification-area icon (Shell_NotifyIcon underneath).
set(KB_PLATFORM windows)

set(KB_SYSTEM_SOURCES
    platform/file_stamp.h
    platform/narrow_codepage.h
    platform/open_regular.h
    platform/replace_file.h
    platform/user_folders.h
    platform/regular_file_read.cpp
    platform/replace_file_name.cpp
    platform/win/file_stamp_win.cpp
    platform/win/narrow_codepage_win.cpp
    platform/win/regular_file_win.cpp
    platform/win/replace_file_win.cpp
    platform/win/user_folders_win.cpp
    platform/win/win_text.cpp
    platform/win/win_text.h)

set(KB_PLATFORM_SOURCES
    platform/close_requests.h
    platform/common_dialogs.h
    platform/cursor.h
    platform/file_facts.h
    platform/global_shortcut.h
    platform/focus_owner.h
    platform/help.h
    platform/ini_profile_strings.cpp
    platform/ini_profile_strings.h
    platform/key_state.h
    platform/message_boxes.h
    platform/notify_icon_record.cpp
    platform/notify_icon_record.h
    platform/path_separator.h
    platform/platform.h
    platform/start_up_memory.h
    platform/user_store.h
    platform/profile_strings.h
    platform/running_copy.h
    platform/shell.h
    platform/tray.h
    platform/window_system.h
    platform/qt/file_type_filter.cpp
    platform/qt/file_type_filter.h
    platform/qt/qt_common_dialogs.cpp
    platform/qt/qt_common_dialogs.h
    platform/qt/qt_file_facts.cpp
    platform/qt/qt_file_facts.h
    platform/qt/qt_message_boxes.cpp
    platform/qt/qt_message_boxes.h
    platform/qt/qt_tray.cpp
    platform/qt/qt_tray.h
    platform/win/debug_output_win.cpp
    platform/win/debug_output_win.h
    platform/win/native_platform.cpp
    platform/win/native_window.h
    platform/win/registry_store.cpp
    platform/win/registry_store.h
    platform/win/shell_help.cpp
    platform/win/shell_help.h
    platform/win/start_up_memory_win.cpp
    platform/win/user_store_win.cpp
    platform/win/win_close_requests.cpp
    platform/win/win_close_requests.h
    platform/win/win_common_dialogs.cpp
    platform/win/win_common_dialogs.h
    platform/win/win_file_facts.cpp
    platform/win/win_file_facts.h
    platform/win/win_focus_owner.cpp
    platform/win/win_focus_owner.h
    platform/win/win_key_state.cpp
    platform/win/win_key_state.h
    platform/win/win_profile_strings.cpp
    platform/win/win_profile_strings.h
    platform/win/win_running_copy.cpp
    platform/win/win_running_copy.h
    platform/win/win_shell.cpp
    platform/win/win_shell.h
    platform/win/win_window_system.cpp
    platform/win/win_window_system.h)

# user32, shell32, advapi32 (the registry) and ole32 (the shell's memory) come with every
# MinGW link; named here so that nothing rests on the compiler's defaults.
set(KB_SYSTEM_LIBS shell32 ole32)
set(KB_PLATFORM_LIBS user32 shell32 advapi32 ole32)
set(KB_PLATFORM_PUBLIC_LIBS)

# A program for the desktop (no console window), with its icon.
set(KB_PROGRAM_SOURCES platform/win/kestrelbar.rc)
set(KB_PROGRAM_PROPERTIES WIN32_EXECUTABLE TRUE)

# The tests' own per-system sources end in this name (tests/support/*_windows.cpp).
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
