#include "platform/platform.h"
#include "platform/qt/message_boxes_qt.h"
#include "platform/win/close_requests_win.h"
#include "platform/win/common_dialogs_win.h"
#include "platform/win/cursor_win.h"
#include "platform/win/debug_output_win.h"
#include "platform/win/file_facts_win.h"
#include "platform/win/focus_owner_win.h"
#include "platform/win/help_win.h"
#include "platform/win/key_state_win.h"
#include "platform/win/profile_strings_win.h"
#include "platform/win/running_copy_win.h"
#include "platform/win/shell_win.h"
#include "platform/win/tray_win.h"
#include "platform/win/window_system_win.h"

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
    WinTray tray; // the owner pops the menu itself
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
