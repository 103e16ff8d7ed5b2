#include "platform/cursor.h"
#include "platform/linux/desktop_close_requests.h"
#include "platform/linux/desktop_help.h"
#include "platform/linux/linux_shell.h"
#include "platform/platform.h"
#include "platform/qt/qt_common_dialogs.h"
#include "platform/qt/qt_file_facts.h"
#include "platform/qt/qt_message_boxes.h"
#include "platform/qt/qt_tray.h"
#include "platform/x11/x11_focus_owner.h"
#include "platform/x11/x11_key_state.h"
#include "platform/x11/x11_window_system.h"

#include <QCursor>

#include <cstdlib>

namespace kb {

namespace {

class QtCursor : public Cursor {
public:
    QPoint position() override { return QCursor::pos(); }
};

} // namespace

bool displayAvailable(const char** why) {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("QT_QPA_PLATFORM"))
        return true;
    *why = "no display to show the bar on (DISPLAY is not set)";
    return false;
}

struct NativePlatform::Impl {
    X11WindowSystem windows;
    LinuxShell shell;
    X11KeyState keys;
    QtTray tray;
    QtMessageBoxes boxes;
    QtCommonDialogs dialogs;
    DesktopHelp help;
    QtFileFacts files;
    QtCursor cursor;
    DesktopCloseRequests closeRequests;
    X11FocusOwner focus;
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
    p.focus = &impl_->focus;
    return p;
}

} // namespace kb
