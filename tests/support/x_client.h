#pragma once

// Small pieces of the X clients that tests and benchmarks run beside the program.
#include <X11/Xlib.h>

#include <poll.h>
#include <string>

namespace kb {

// WM_WINDOW_ROLE of a window, the name the program's windows carry; empty when it has none.
inline std::string xWindowRole(Display* d, Window w) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string r;
    if (XGetWindowProperty(d, w, XInternAtom(d, "WM_WINDOW_ROLE", False), 0, 256, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
        data) {
        r.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return r;
}

// The next event, or false when none came within a few milliseconds (the caller checks its
// own deadline and asks again).
inline bool xNextEventSoon(Display* d, XEvent* ev) {
    if (!XPending(d)) {
        pollfd fd{ConnectionNumber(d), POLLIN, 0};
        poll(&fd, 1, 5);
        if (!XPending(d)) return false;
    }
    XNextEvent(d, ev);
    return true;
}

} // namespace kb
