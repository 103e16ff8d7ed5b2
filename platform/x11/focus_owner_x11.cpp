#include "platform/x11/focus_owner_x11.h"

#include "platform/x11/connection_x11.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace kb {

namespace {

// Errors for a window that went away between the question and the request are expected.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

FocusOwner::Handle X11FocusOwner::activeWindow() {
    Display* d = x11Display();
    if (!d) return 0;
    const Atom prop = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    Handle found = 0;
    if (XGetWindowProperty(d, DefaultRootWindow(d), prop, 0, 1, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) == Success &&
        data) {
        if (format == 32 && count == 1) found = *reinterpret_cast<unsigned long*>(data);
        XFree(data);
    }
    return found;
}

void X11FocusOwner::activate(Handle window) {
    Display* d = x11Display();
    if (!d || window == 0) return;
    auto* previous = XSetErrorHandler(ignoreErrors);
    XWindowAttributes attrs;
    // A window that is gone, or no longer shown, is not asked for.
    if (XGetWindowAttributes(d, static_cast<Window>(window), &attrs) &&
        attrs.map_state == IsViewable) {
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = static_cast<Window>(window);
        ev.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = 2; // the user's own request, as a pager makes it
        ev.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, DefaultRootWindow(d), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    }
    XSync(d, False);
    XSetErrorHandler(previous);
}

} // namespace kb
