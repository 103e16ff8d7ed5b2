// Latencies of the program's windows as a user sees them, driven through XTEST:
//
//   ui_timer hover WID X Y ROLE    moves the pointer to X, Y of window WID and prints the
//                                  milliseconds until a new window with role ROLE has drawn
//                                  its first picture (the first damage on it after creation)
//   ui_timer click WID X Y ROLE    the same for a left click there, counted from the release
//   ui_timer launch WID X Y FIFO   a left click, counted from the release, until the program
//                                  it starts writes into FIFO
//   ui_timer close WID             asks window WID to close, as its close box does
//
// A window counts as shown once it has drawn, not when it is mapped: what a first use costs
// (fonts, styles) is paid while painting. Exits 1 when nothing comes within 5 s.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include "tests/support/x_client.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <set>
#include <string>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

using FakeMotion = int (*)(Display*, int, int, int, unsigned long);
using FakeButton = int (*)(Display*, unsigned, Bool, unsigned long);

struct Xtest {
    FakeMotion motion = nullptr;
    FakeButton button = nullptr;
};

Xtest loadXtest() {
    Xtest x;
    if (void* lib = dlopen("libXtst.so.6", RTLD_NOW)) {
        x.motion = reinterpret_cast<FakeMotion>(dlsym(lib, "XTestFakeMotionEvent"));
        x.button = reinterpret_cast<FakeButton>(dlsym(lib, "XTestFakeButtonEvent"));
    }
    return x;
}

// Waits for the first drawing on a top-level window of the given role created from now on.
int waitDrawn(Display* d, int damageEvent, const std::string& wanted, Clock::time_point t0) {
    std::set<Window> watched;
    while (msSince(t0) < 5000) {
        XEvent ev;
        if (!kb::xNextEventSoon(d, &ev)) continue;
        if (ev.type == CreateNotify && ev.xcreatewindow.parent == DefaultRootWindow(d)) {
            const Window w = ev.xcreatewindow.window;
            watched.insert(w);
            XDamageCreate(d, w, XDamageReportNonEmpty);
        } else if (ev.type == damageEvent) {
            const auto* damage = reinterpret_cast<XDamageNotifyEvent*>(&ev);
            if (watched.count(damage->drawable) && kb::xWindowRole(d, damage->drawable) == wanted) {
                std::printf("%.2f\n", msSince(t0));
                return 0;
            }
        }
    }
    std::fprintf(stderr, "ui_timer: no window with role %s drew within 5 s\n", wanted.c_str());
    return 1;
}

int waitFifo(int fd, Clock::time_point t0) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 5000) == 1) {
        std::printf("%.2f\n", msSince(t0));
        return 0;
    }
    std::fprintf(stderr, "ui_timer: the started program did not write within 5 s\n");
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (argc != (mode == "close" ? 3 : 6)) {
        std::fprintf(stderr, "usage: ui_timer hover|click|launch WID X Y ROLE|FIFO, "
                             "ui_timer close WID\n");
        return 2;
    }
    const Window target = std::strtoul(argv[2], nullptr, 0);
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "ui_timer: no X display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    if (mode == "close") {
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = target;
        ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
        ev.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, target, False, NoEventMask, &ev);
        XCloseDisplay(d);
        return 0;
    }
    const int x = std::atoi(argv[3]), y = std::atoi(argv[4]);
    const Xtest xtest = loadXtest();
    int damageEvent = 0, damageError = 0;
    if (!xtest.motion || !xtest.button || !XDamageQueryExtension(d, &damageEvent, &damageError)) {
        std::fprintf(stderr, "ui_timer: needs XTEST (libXtst.so.6) and DAMAGE\n");
        return 2;
    }
    damageEvent += XDamageNotify;
    int fifo = -1;
    if (mode == "launch") {
        // Opened before the click, so that the writer's open does not wait for a reader.
        fifo = open(argv[5], O_RDONLY | O_NONBLOCK);
        if (fifo < 0) {
            std::perror("ui_timer: cannot open the FIFO");
            return 2;
        }
    }
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(d, target, DefaultRootWindow(d), x, y, &rootX, &rootY, &child);
    XSync(d, False);

    Clock::time_point t0 = Clock::now();
    xtest.motion(d, -1, rootX, rootY, CurrentTime);
    if (mode != "hover") {
        XSync(d, False);
        xtest.button(d, 1, True, CurrentTime);
        XSync(d, False);
        t0 = Clock::now();
        xtest.button(d, 1, False, CurrentTime);
    }
    XFlush(d);
    const int rc = mode == "launch" ? waitFifo(fifo, t0) : waitDrawn(d, damageEvent, argv[5], t0);
    XCloseDisplay(d);
    return rc;
}
