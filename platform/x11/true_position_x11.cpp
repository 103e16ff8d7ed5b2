/*
 * Corrects the position Qt holds for a top-level window when the X server has it elsewhere. A
 * native event filter picks out configure, reparent and map events, matches them to a Qt window
 * and queues a check on the event loop. The check asks the server over the program's own
 * connection and, on a difference, sends the window a ConfigureNotify that reaches Qt like any
 * other event.
 */
#include "platform/x11/true_position_x11.h"

#include "platform/x11/connection_x11.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

namespace kb {

namespace {

int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

class TruePositions : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        xcb_window_t window = 0;
        // The top bit marks events sent with SendEvent; masking it lets those through too, among
        // them the ones check sends.
        switch (event->response_type & 0x7f) {
        case XCB_CONFIGURE_NOTIFY:
            window = reinterpret_cast<xcb_configure_notify_event_t*>(event)->window;
            break;
        case XCB_REPARENT_NOTIFY:
            window = reinterpret_cast<xcb_reparent_notify_event_t*>(event)->window;
            break;
        case XCB_MAP_NOTIFY:
            window = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
            break;
        default:
            return false;
        }
        for (QWindow* w : QGuiApplication::topLevelWindows()) {
            if (w->handle() && w->winId() == window) {
                // After Qt has taken the event in: it may have looked the place up itself.
                QTimer::singleShot(0, [this, target = QPointer<QWindow>(w)] { check(target); });
                break;
            }
        }
        return false;
    }

private:
    void check(QWindow* w) {
        Display* d = x11Display();
        // The window may have been closed or hidden since the check was queued. At a scale other
        // than 1, Qt's coordinates and the server's pixels cannot be compared directly.
        if (!w || !w->handle() || !w->isVisible() || !d || w->devicePixelRatio() != 1.0) return;
        const Window id = static_cast<Window>(w->winId());
        auto* previous = XSetErrorHandler(ignoreErrors);
        int x = 0, y = 0;
        Window child;
        XWindowAttributes attrs;
        const bool known = XGetWindowAttributes(d, id, &attrs) &&
                           XTranslateCoordinates(d, id, DefaultRootWindow(d), 0, 0, &x, &y, &child);
        const QPoint real(x, y);
        // Once Qt agrees the entry goes, so a later mismatch at the same place is told again.
        if (known && real == w->position()) told_.remove(id);
        // Told once for each place: should Qt not take it, the same message is not sent again.
        if (known && real != w->position() && told_.value(id) != real) {
            told_.insert(id, real);
            XEvent ev{};
            ev.xconfigure.type = ConfigureNotify;
            ev.xconfigure.event = id;
            ev.xconfigure.window = id;
            ev.xconfigure.x = x;
            ev.xconfigure.y = y;
            ev.xconfigure.width = attrs.width;
            ev.xconfigure.height = attrs.height;
            ev.xconfigure.border_width = 0;
            ev.xconfigure.above = None;
            ev.xconfigure.override_redirect = attrs.override_redirect;
            XSendEvent(d, id, False, StructureNotifyMask, &ev);
        }
        // Errors arrive asynchronously: the sync brings in those of XSendEvent while ignoreErrors
        // still stands, since Xlib's default handler would end the process.
        XSync(d, False);
        XSetErrorHandler(previous);
    }

    QHash<Window, QPoint> told_;
};

} // namespace

void keepTruePositions() {
    static bool installed = false;
    // Returning before the flag is set lets a call made without an application be repeated later.
    if (installed || !qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    installed = true;
    static TruePositions filter;
    qGuiApp->installNativeEventFilter(&filter);
}

} // namespace kb
