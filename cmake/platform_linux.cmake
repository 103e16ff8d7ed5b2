# Linux and the other X11 desktops: POSIX files, glibc's iconv, X11 for windows and keys, Qt for
# dialogs, the tray and file facts.
find_package(X11 REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS DBus)
set(KB_PLATFORM linux)

set(KB_SYSTEM_SOURCES
    platform/file_stamp.h
    platform/narrow_codepage.h
    platform/open_regular.h
    platform/replace_file.h
    platform/user_folders.h
    platform/regular_file_read.cpp
    platform/replace_file_name.cpp
    platform/linux/file_stamp_posix.cpp
    platform/linux/narrow_codepage_iconv.cpp
    platform/linux/regular_file_posix.cpp
    platform/linux/replace_file_posix.cpp
    platform/linux/user_folders_posix.cpp)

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
    platform/launch_feedback.h
    platform/message_boxes.h
    platform/notify_icon_record.cpp
    platform/notify_icon_record.h
    platform/path_separator.h
    platform/platform.h
    platform/profile_strings.h
    platform/running_copy.h
    platform/shell.h
    platform/tray.h
    platform/start_up_memory.h
    platform/user_store.h
    platform/window_system.h
    platform/linux/dbus_activation.cpp
    platform/linux/dbus_activation.h
    platform/linux/dbus_running_copy.cpp
    platform/linux/bus_connect_in_child.cpp
    platform/linux/bus_connect_in_child.h
    platform/linux/bus_handshake.cpp
    platform/linux/bus_handshake.h
    platform/linux/dbus_menu_exporter.cpp
    platform/linux/dbus_menu_exporter.h
    platform/linux/dbus_receive_limit.cpp
    platform/linux/dbus_receive_limit.h
    platform/linux/dbus_running_copy.h
    platform/linux/dbus_tray_types.cpp
    platform/linux/dbus_tray_types.h
    platform/linux/desktop_close_requests.cpp
    platform/linux/desktop_close_requests.h
    platform/linux/desktop_help.cpp
    platform/linux/desktop_entry_launcher.cpp
    platform/linux/desktop_entry_launcher.h
    platform/linux/desktop_help.h
    platform/linux/desktop_session.cpp
    platform/linux/desktop_session.h
    platform/linux/detached_start.cpp
    platform/linux/detached_start.h
    platform/linux/launch_environment.cpp
    platform/linux/launch_environment.h
    platform/linux/following_tray.cpp
    platform/linux/following_tray.h
    platform/linux/linux_shell.cpp
    platform/linux/linux_shell.h
    platform/linux/native_platform.cpp
    platform/linux/portal_global_shortcut.cpp
    platform/linux/portal_global_shortcut.h
    platform/linux/portal_shortcut_list.cpp
    platform/linux/portal_shortcut_list.h
    platform/linux/portal_trigger.cpp
    platform/linux/portal_trigger.h
    platform/linux/session_bus_probe.cpp
    platform/linux/session_bus_probe.h
    platform/linux/status_notifier_host.cpp
    platform/linux/status_notifier_host.h
    platform/linux/status_notifier_item.cpp
    platform/linux/status_notifier_item.h
    platform/linux/start_up_memory_linux.cpp
    platform/linux/user_store_linux.cpp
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
    platform/x11/pressed_keys.cpp
    platform/x11/pressed_keys.h
    platform/x11/true_position.cpp
    platform/x11/true_position.h
    platform/x11/virtual_keys.cpp
    platform/x11/virtual_keys.h
    platform/x11/x11_connection.cpp
    platform/x11/x11_connection.h
    platform/x11/x11_focus_owner.cpp
    platform/x11/x11_focus_owner.h
    platform/x11/x11_key_state.cpp
    platform/x11/x11_key_state.h
    platform/x11/x11_launch_feedback.cpp
    platform/x11/x11_launch_feedback.h
    platform/x11/x11_window_system.cpp
    platform/x11/x11_window_system.h)

set(KB_PLATFORM_LIBS X11::X11 X11::Xi)
set(KB_PLATFORM_PUBLIC_LIBS Qt6::DBus)

# The tests' own per-system sources end in this name (tests/support/*_linux.cpp).
set(KB_TEST_SYSTEM linux)

include(${CMAKE_CURRENT_LIST_DIR}/hardening.cmake)
