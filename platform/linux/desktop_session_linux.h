#pragma once

#include <QString>
#include <functional>
#include <string>

namespace kb {

// The desktop session as the environment describes it before the toolkit starts.
struct SessionFacts {
    std::string qpaPlatform;    // QT_QPA_PLATFORM
    std::string sessionType;    // XDG_SESSION_TYPE
    std::string waylandDisplay; // WAYLAND_DISPLAY
    std::string display;        // DISPLAY
};

enum class PluginChoice {
    Leave,       // not a Wayland session, or the user chose a plugin: Qt decides as usual
    Xcb,         // a Wayland session with an X server (Xwayland): run as an X11 client
    WaylandOnly, // a Wayland session without one: a plain Wayland window
};

// The bar places itself, stays on top and watches keys through X11, so a Wayland session
// that offers an X server runs it there. `xReachable` is asked only when it matters.
PluginChoice choosePlugin(const SessionFacts& facts, const std::function<bool()>& xReachable);

// Whether the session is a Wayland one, where no program may watch the keyboard and the
// desktop's shortcuts portal stands in for the key watcher.
bool waylandSession();

// The session-bus name that marks the running copy of one user on one display: the Qt
// platform's display (DISPLAY for xcb, WAYLAND_DISPLAY for wayland) in an encoding the bus
// accepts, the screen number dropped (":0" and ":0.0" are one display).
QString runningCopyName(unsigned uid, const QString& platformName, const QString& display,
                        const QString& waylandDisplay);

} // namespace kb
