#include "platform/linux/close_requests_linux.h"
#include "platform/linux/desktop_session_linux.h"
#include "platform/linux/file_facts_linux.h"
#include "platform/linux/global_shortcut_linux.h"
#include "platform/linux/help_linux.h"
#include "platform/linux/running_copy_linux.h"
#include "platform/linux/shell_linux.h"
#include "platform/linux/tray_linux.h"
#include "platform/platform.h"
#include "platform/qt/common_dialogs_qt.h"
#include "platform/qt/cursor_qt.h"
#include "platform/qt/message_boxes_qt.h"
#include "platform/qt/profile_strings_qt.h"
#include "platform/x11/focus_owner_x11.h"
#include "platform/x11/key_state_x11.h"
#include "platform/x11/launch_feedback_x11.h"
#include "platform/x11/window_system_x11.h"

#include <X11/Xlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace kb {

namespace {

// Whether an X server answers at `name`; the connection is closed again at once.
bool xDisplayAnswers(const char* name) {
    Display* display = XOpenDisplay(name);
    if (!display) return false;
    XCloseDisplay(display);
    return true;
}

// Whether a Wayland compositor listens at `name`: a socket in $XDG_RUNTIME_DIR, or a path.
bool waylandDisplayAnswers(const char* name) {
    std::string path = name;
    if (path.empty()) return false;
    if (path.front() != '/') {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (!runtime || !*runtime) return false;
        path = std::string(runtime) + '/' + path;
    }
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

} // namespace

bool displayAvailable(std::string* why) {
    // Qt ends the program with an abort when its display does not answer: asked first, the
    // user gets one line and the usual status instead.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool hasX = x && *x, hasWayland = wayland && *wayland;
    if (platform && *platform) {
        const std::string name = platform;
        if (name.rfind("xcb", 0) == 0) {
            if (xDisplayAnswers(x)) return true;
            *why = hasX ? "cannot connect to display " + std::string(x)
                        : "no display to show the bar on (DISPLAY is not set)";
            return false;
        }
        if (name.rfind("wayland", 0) == 0 && name.find("xcb") == std::string::npos) {
            if (hasWayland && waylandDisplayAnswers(wayland)) return true;
            *why = hasWayland ? "cannot connect to display " + std::string(wayland)
                              : "no display to show the bar on (WAYLAND_DISPLAY is not set)";
            return false;
        }
        return true; // offscreen, a VNC server and the like need no display to answer
    }
    if (!hasX && !hasWayland) {
        *why = "no display to show the bar on (DISPLAY is not set)";
        return false;
    }
    if ((hasWayland && waylandDisplayAnswers(wayland)) || (hasX && xDisplayAnswers(x))) return true;
    *why = "cannot connect to display " + std::string(hasX ? x : wayland);
    return false;
}

struct NativePlatform::Impl {
    Impl() { shell.desktopEntries.setFeedback(&feedback); }
    X11LaunchFeedback feedback;
    X11WindowSystem windows;
    LinuxShell shell;
    X11KeyState keys;
    FollowingTray tray;
    QtMessageBoxes boxes;
    QtCommonDialogs dialogs;
    DesktopHelp help;
    LinuxFileFacts files;
    QtCursor cursor;
    DesktopCloseRequests closeRequests;
    DBusRunningCopy runningCopy;
    PortalGlobalShortcut shortcut;
    X11FocusOwner focus;
    IniProfileStrings profiles;
};

NativePlatform::NativePlatform() : impl_(std::make_unique<Impl>()) {
    settleSession();
}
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
    // On X11 the key watcher sees every key and grabs none; a portal shortcut there would take
    // the key from other programs (the desktop grabs it) and raise the bar twice.
    if (waylandSession()) p.shortcut = &impl_->shortcut;
    p.focus = &impl_->focus;
    p.profiles = &impl_->profiles;
    return p;
}

} // namespace kb
