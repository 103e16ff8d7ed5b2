/*
 * Holds the program's single Xlib connection, opened on the first call and closed at exit, and
 * syncs Qt's separate one on request.
 */
#include "platform/x11/x11_connection.h"

#include <QGuiApplication>
#include <X11/Xlib.h>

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

// A null result is kept too: a first call made off xcb is not retried.
Display* x11Display() {
    static Connection connection;
    return connection.display;
}

void flushQtConnection() {
    if (auto* x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        XSync(x11->display(), False);
}

} // namespace kb
