#include "platform/platform.h"
#include "platform/qt/qt_message_boxes.h"
#include "platform/qt/qt_tray.h"
#include "platform/win/debug_output_win.h"
#include "platform/win/shell_help.h"
#include "platform/win/win_close_requests.h"
#include "platform/win/win_common_dialogs.h"
#include "platform/win/win_file_facts.h"
#include "platform/win/win_focus_owner.h"
#include "platform/win/win_key_state.h"
#include "platform/win/win_profile_strings.h"
#include "platform/win/win_running_copy.h"
#include "platform/win/win_shell.h"
#include "platform/win/win_window_system.h"

namespace kb {

// The desktop is always there on Windows, and Qt needs nothing settled before it starts.
bool displayAvailable(std::string*) {
    return true;
}

bool prepareSession(std::string*) {
    sendStandardErrorToDebugOutput();
    return true;
}

void settleSession() {}

struct NativePlatform::Impl {
    WinWindowSystem windows;
    WinShell shell;
    WinKeyState keys;
    QtTray tray; // Shell_NotifyIcon through QSystemTrayIcon; the owner pops the menu itself
    QtMessageBoxes boxes;
    WinCommonDialogs dialogs;
    ShellHelp help;
    WinFileFacts files;
    WinCursor cursor;
    WinCloseRequests closeRequests;
    WinRunningCopy runningCopy;
    WinFocusOwner focus;
    WinProfileStrings profiles;
};

NativePlatform::NativePlatform() : impl_(std::make_unique<Impl>()) {}
NativePlatform::~NativePlatform() = default;

Platform NativePlatform::services() const {
    Platform p;
    p.windows = &impl_->windows;
    p.shell = &impl_->shell;
    p.keys = &impl_->keys;
    p.tray = &impl_->tray;
    p.boxes = &impl_->boxes;
    p.dialogs = &impl_->dialogs;
    p.help = &impl_->help;
    p.files = &impl_->files;
    p.cursor = &impl_->cursor;
    p.closeRequests = &impl_->closeRequests;
    p.runningCopy = &impl_->runningCopy;
    // The key watcher sees every key of the session: no shortcut of the desktop's.
    p.focus = &impl_->focus;
    p.profiles = &impl_->profiles;
    return p;
}

} // namespace kb
