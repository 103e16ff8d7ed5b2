#include "platform/x11/connection_x11.h"

#include <QGuiApplication>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>

#include <poll.h>

namespace kb {

namespace {

struct Connection {
    Display* display = nullptr;
    Connection() {
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            display = XOpenDisplay(nullptr);
    }
    ~Connection() {
        if (display) XCloseDisplay(display);
    }
};

} // namespace

Display* x11Display() {
    static Connection connection;
    return connection.display;
}

// The server stamps a property change on a window of our own with its time.
unsigned long serverTime(Display* d) {
    static Window probe = 0;
    if (!probe) {
        XSetWindowAttributes attrs{};
        attrs.event_mask = PropertyChangeMask;
        probe = XCreateWindow(d, DefaultRootWindow(d), -10, -10, 1, 1, 0, CopyFromParent, InputOnly,
                              CopyFromParent, CWEventMask, &attrs);
    }
    Atom prop = XInternAtom(d, "_KESTRELBAR_TIMESTAMP", False);
    XChangeProperty(d, probe, prop, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XFlush(d);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    for (;;) {
        XEvent ev;
        while (XCheckTypedWindowEvent(d, probe, PropertyNotify, &ev))
            if (ev.xproperty.atom == prop) return ev.xproperty.time;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return CurrentTime;
        pollfd fd{ConnectionNumber(d), POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left.count())) > 0) XEventsQueued(d, QueuedAfterReading);
    }
}

void flushQtConnection() {
    if (auto* x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        XSync(x11->display(), False);
}

} // namespace kb
