#include "platform/x11/x11_window_system.h"

#include "platform/x11/true_position.h"
#include "platform/x11/x11_connection.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <vector>

#include <poll.h>

namespace kb {

namespace {

const char* const kSkipTaskbar = "kestrelbar-skip-taskbar";
const char* const kWantAbove = "kestrelbar-want-above";

Atom atom(Display* d, const char* name) {
    return XInternAtom(d, name, False);
}

Window xid(QWidget* w) {
    return static_cast<Window>(w->winId());
}

void sendNetWmState(Display* d, Window w, long action, const char* state) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = atom(d, "_NET_WM_STATE");
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = action; // 0 remove, 1 add
    ev.xclient.data.l[1] = static_cast<long>(atom(d, state));
    ev.xclient.data.l[2] = 0;
    ev.xclient.data.l[3] = 1; // an application's own request
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &ev);
}

// Adds or removes one atom of _NET_WM_STATE on a window that is not mapped, where the window
// manager does not listen for messages yet. Qt keeps what it finds there when it maps.
void setUnmappedState(Display* d, Window w, const char* state, bool on) {
    Atom prop = atom(d, "_NET_WM_STATE");
    Atom a = atom(d, state);
    std::vector<Atom> atoms;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, prop, 0, 64, False, XA_ATOM, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        if (format == 32)
            for (unsigned long i = 0; i < count; ++i)
                atoms.push_back(reinterpret_cast<Atom*>(data)[i]);
        XFree(data);
    }
    std::erase(atoms, a);
    if (on) atoms.push_back(a);
    XChangeProperty(d, w, prop, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
}

// A fresh server time: after a polled hotkey no recent X event carries one, and a stale time
// lets focus-stealing prevention refuse the activation. Waits a bounded time for the server's
// answer; CurrentTime stands in when none comes.
Time serverTime(Display* d) {
    static Window probe = 0;
    if (!probe) {
        XSetWindowAttributes attrs{};
        attrs.event_mask = PropertyChangeMask;
        probe = XCreateWindow(d, DefaultRootWindow(d), -10, -10, 1, 1, 0, CopyFromParent, InputOnly,
                              CopyFromParent, CWEventMask, &attrs);
    }
    Atom prop = atom(d, "_KESTRELBAR_TIMESTAMP");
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

void activate(Display* d, Window w) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = atom(d, "_NET_ACTIVE_WINDOW");
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = 2; // as a pager does for a user's request
    ev.xclient.data.l[1] = static_cast<long>(serverTime(d));
    ev.xclient.data.l[2] = 0;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &ev);
}

} // namespace

QRect X11WindowSystem::windowRect(QWidget* window) {
    return window->frameGeometry();
}

bool X11WindowSystem::setWindowPos(QWidget* window, Layer layer, const QRect& rect) {
    Q_UNUSED(rect); // the window keeps its place and size
    const bool above = layer == Layer::TopMost;
    window->setProperty(kWantAbove, above);
    Display* d = x11Display();
    if (!window->isVisible()) {
        window->show(); // the show filter writes the wanted state before the map
    } else if (d) {
        flushQtConnection();
        sendNetWmState(d, xid(window), above ? 1 : 0, "_NET_WM_STATE_ABOVE");
    }
    window->raise();
    if (d) {
        flushQtConnection();
        activate(d, xid(window));
        XFlush(d);
    } else {
        window->activateWindow();
    }
    return true;
}

void X11WindowSystem::showNoActivate(QWidget* window) {
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->show();
}

void X11WindowSystem::startSystemMove(QWidget* window) {
    if (QWindow* handle = window->windowHandle()) handle->startSystemMove();
}

void X11WindowSystem::setIdentity(QWidget* window, const QString& role, bool skipTaskbar) {
    window->setWindowRole(role);
    window->setProperty(kSkipTaskbar, skipTaskbar);
    window->installEventFilter(this);
    // Every window passes here once, before it is first shown.
    keepTruePositions();
    Display* d = x11Display();
    if (!d) return;
    flushQtConnection();
    XClassHint hint;
    char name[] = "kestrelbar";
    hint.res_name = name;
    hint.res_class = name;
    XSetClassHint(d, xid(window), &hint);
    XFlush(d);
}

bool X11WindowSystem::eventFilter(QObject* watched, QEvent* event) {
    // The show event comes just before the map: the last moment to set states on a window the
    // window manager will pick up as it maps it (it drops them whenever the window is hidden).
    if (event->type() == QEvent::Show) {
        auto* w = qobject_cast<QWidget*>(watched);
        Display* d = x11Display();
        if (w && w->isWindow() && d) {
            flushQtConnection();
            setUnmappedState(d, xid(w), "_NET_WM_STATE_SKIP_TASKBAR",
                             w->property(kSkipTaskbar).toBool());
            setUnmappedState(d, xid(w), "_NET_WM_STATE_ABOVE", w->property(kWantAbove).toBool());
            XSync(d, False);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kb
