/*
 * Bundles the platform services behind one Platform value of plain pointers. A single Impl owns
 * the service objects, and services() only hands out their addresses, so each copy of Platform
 * shares the same objects and must not outlive the NativePlatform. Keys, tray and help are inert
 * here: key queries give 0 and the other calls report false.
 */
#include "platform.h"

#include "cursor.h"
#include "help.h"
#include "key_state.h"
#include "linux_shell.h"
#include "qt_common_dialogs.h"
#include "qt_file_facts.h"
#include "qt_message_boxes.h"
#include "tray.h"
#include "x11_window_system.h"

#include <QCursor>

namespace kb {

namespace {

class QtCursor : public Cursor {
public:
    QPoint position() override { return QCursor::pos(); }
};

class NoKeys : public KeyState {
public:
    std::int16_t asyncKeyState(int) override { return 0; }
};

class NoTray : public Tray {
public:
    bool notifyIcon(unsigned, const QByteArray&) override { return false; }
    void setReceiver(quint32, Notify) override {}
};

class NoHelp : public Help {
public:
    bool show(QWidget*, const QString&, unsigned, unsigned) override { return false; }
};

} // namespace

struct NativePlatform::Impl {
    X11WindowSystem windows;
    LinuxShell shell;
    NoKeys keys;
    NoTray tray;
    QtMessageBoxes boxes;
    QtCommonDialogs dialogs;
    NoHelp help;
    QtFileFacts files;
    QtCursor cursor;
};

NativePlatform::NativePlatform() : impl_(std::make_unique<Impl>()) {}
// Defaulted here because unique_ptr needs the complete Impl type to delete it.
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
    return p;
}

} // namespace kb
