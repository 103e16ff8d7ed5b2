#include "platform/x11/window_system_x11.h"

#include "platform/x11/connection_x11.h"
#include "platform/x11/true_position_x11.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

#include <xcb/xcb.h>

namespace kb {

namespace {

const char* const kSkipTaskbar = "kestrelbar-skip-taskbar";
const char* const kBorderOnly = "kestrelbar-border-only";
// The layer the program last asked for.
const char* const kWantAbove = "kestrelbar-want-above";
// Shown, but not yet mapped by the window manager: a state message now would be lost.
const char* const kAwaitingMap = "kestrelbar-awaiting-map";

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

// The 32-bit items of a window property (longs, as Xlib hands them over), at most `max`.
std::vector<unsigned long> readProperty32(Display* d, Window w, Atom prop, Atom type, long max) {
    std::vector<unsigned long> items;
    Atom actual;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, prop, 0, max, False, type, &actual, &format, &count, &after,
                           &data) == Success &&
        data) {
        if (format == 32) {
            const auto* values = reinterpret_cast<unsigned long*>(data);
            items.assign(values, values + count);
        }
        XFree(data);
    }
    return items;
}

// Adds or removes one atom of _NET_WM_STATE on a window that is not mapped, where the window
// manager does not listen for messages yet. Qt keeps what it finds there when it maps.
void setUnmappedState(Display* d, Window w, const char* state, bool on) {
    Atom prop = atom(d, "_NET_WM_STATE");
    Atom a = atom(d, state);
    std::vector<unsigned long> atoms = readProperty32(d, w, prop, XA_ATOM, 64);
    std::erase(atoms, a);
    if (on) atoms.push_back(a);
    XChangeProperty(d, w, prop, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
}

// Motif's hints, which window managers still read for a window's decorations: a border, no
// title bar. The functions Qt chose stay as they are.
void setBorderOnlyHints(Display* d, Window w) {
    constexpr unsigned long kHintsFunctions = 1, kHintsDecorations = 2, kDecorBorder = 2;
    Atom prop = atom(d, "_MOTIF_WM_HINTS");
    std::vector<unsigned long> hints = readProperty32(d, w, prop, AnyPropertyType, 5);
    hints.resize(5, 0);
    hints[0] = (hints[0] & kHintsFunctions) | kHintsDecorations;
    hints[2] = kDecorBorder;
    XChangeProperty(d, w, prop, prop, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(hints.data()), 5);
}

// An empty name on the window itself: given an empty title, Qt names the window after the
// program instead, and window lists show it under that name.
void clearWindowName(Display* d, Window w) {
    unsigned char none[] = "";
    XChangeProperty(d, w, XA_WM_NAME, XA_STRING, 8, PropModeReplace, none, 0);
    XChangeProperty(d, w, atom(d, "_NET_WM_NAME"), atom(d, "UTF8_STRING"), 8, PropModeReplace, none,
                    0);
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

X11WindowSystem::X11WindowSystem() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installNativeEventFilter(this);
}

X11WindowSystem::~X11WindowSystem() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

QRect X11WindowSystem::windowRect(QWidget* window) {
    return window->frameGeometry();
}

bool X11WindowSystem::setWindowPos(QWidget* window, Layer layer, const QRect& rect) {
    Q_UNUSED(rect); // the window keeps its place and size
    const bool above = layer == Layer::TopMost;
    window->setProperty(kWantAbove, above);
    Display* d = x11Display();
    if (!window->isVisible()) {
        // Mapped without the state; the layer asked for last is sent once the window manager
        // has mapped the window (see nativeEventFilter). Some window managers keep a state
        // found at map time and ignore a later remove, so nothing is written beforehand.
        window->show();
    } else if (d && !window->property(kAwaitingMap).toBool()) {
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
    // Some window managers give the focus to a new window of the active program whatever its
    // user time says; a window that takes no input is left alone. A click in it lets it take
    // the focus as any window does (see eventFilter).
    window->winId();
    if (QWindow* handle = window->windowHandle()) {
        handle->setFlag(Qt::WindowDoesNotAcceptFocus, true);
        handle->installEventFilter(this);
    }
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

void X11WindowSystem::setBorderOnly(QWidget* window) {
    window->setProperty(kBorderOnly, true); // written before each map, over what Qt wrote
}

bool X11WindowSystem::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        auto* handle = qobject_cast<QWindow*>(watched);
        if (handle && handle->flags().testFlag(Qt::WindowDoesNotAcceptFocus)) {
            handle->setFlag(Qt::WindowDoesNotAcceptFocus, false);
            handle->requestActivate();
        }
        return QObject::eventFilter(watched, event);
    }
    // The show event comes just before the map: the last moment to set states on a window the
    // window manager will pick up as it maps it (it drops them whenever the window is hidden).
    if (event->type() == QEvent::Show) {
        auto* w = qobject_cast<QWidget*>(watched);
        Display* d = x11Display();
        if (w && w->isWindow() && d) {
            flushQtConnection();
            // Off the taskbar means out of the pagers' and task switchers' lists too.
            const bool skip = w->property(kSkipTaskbar).toBool();
            setUnmappedState(d, xid(w), "_NET_WM_STATE_SKIP_TASKBAR", skip);
            setUnmappedState(d, xid(w), "_NET_WM_STATE_SKIP_PAGER", skip);
            if (w->windowTitle().isEmpty()) clearWindowName(d, xid(w));
            // Never carried into a map: it is sent afterwards when asked for.
            setUnmappedState(d, xid(w), "_NET_WM_STATE_ABOVE", false);
            if (w->property(kBorderOnly).toBool()) setBorderOnlyHints(d, xid(w));
            w->setProperty(kAwaitingMap, true);
            XSync(d, False);
        }
    }
    return QObject::eventFilter(watched, event);
}

bool X11WindowSystem::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_MAP_NOTIFY) return false;
    // With a window manager only it maps a top-level window, after taking it on.
    auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
    QWidget* w = QWidget::find(static_cast<WId>(map->window));
    if (!w || !w->property(kAwaitingMap).toBool()) return false;
    w->setProperty(kAwaitingMap, false);
    Display* d = x11Display();
    if (d && w->property(kWantAbove).toBool()) {
        flushQtConnection();
        sendNetWmState(d, xid(w), 1, "_NET_WM_STATE_ABOVE");
        XFlush(d);
    }
    return false; // Qt handles the map as ever
}

} // namespace kb
