// Starts a program and reports how long it takes until its window with the given role is
// mapped on the X server, and how much memory the program holds a moment later.
//
//   kb_map_timer ROLE SETTLE_MS PROGRAM [ARGS...]
//   prints "map_ms=<ms> rss_kb=<kB>" and ends the program; exits 1 when no window maps in 10 s.
//   ROLE "*" takes the program's first top-level window that maps (by _NET_WM_PID), whatever
//   its role: a yardstick program sets none. ROLE "+" takes the first new top-level window that
//   maps at all, for a program that does not say its process id (nothing else may start then).
//   ROLE "@WxH" takes the program's first top-level window of that size that maps: a Windows
//   program under Wine, whose windows carry no role.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "tests/support/x_client.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

long windowPid(Display* d, Window w) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL,
                           &type, &format, &count, &after, &data) == Success &&
        data) {
        if (count == 1 && format == 32) pid = *reinterpret_cast<long*>(data);
        XFree(data);
    }
    return pid;
}

std::string windowSize(Display* d, Window w) {
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(d, w, &attrs)) return {};
    return std::to_string(attrs.width) + "x" + std::to_string(attrs.height);
}

long rssKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
} // windows may vanish under us

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: kb_map_timer ROLE SETTLE_MS PROGRAM [ARGS...]\n");
        return 2;
    }
    const std::string wanted = argv[1];
    const int settleMs = std::atoi(argv[2]);
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "kb_map_timer: no X display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[3], nullptr, nullptr, argv + 3, environ) != 0) {
        std::perror("kb_map_timer: cannot start the program");
        return 2;
    }
    std::set<Window> watched;
    double mapMs = -1;
    while (mapMs < 0) {
        const auto left = std::chrono::seconds(10) - (std::chrono::steady_clock::now() - start);
        if (left.count() <= 0) break;
        XEvent ev;
        if (!kb::xNextEventSoon(d, &ev)) continue;
        Window w = 0;
        if (ev.type == CreateNotify) {
            // Watch each new top-level itself, so that its map is seen after a reparent too.
            w = ev.xcreatewindow.window;
            watched.insert(w);
            XSelectInput(d, w, StructureNotifyMask);
            XWindowAttributes attrs;
            if (!XGetWindowAttributes(d, w, &attrs) || attrs.map_state == IsUnmapped)
                continue; // not mapped yet: its MapNotify will come
        } else if (ev.type == MapNotify && watched.count(ev.xmap.window)) {
            w = ev.xmap.window;
        } else {
            continue;
        }
        const bool match = wanted == "+"   ? true
                           : wanted == "*" ? windowPid(d, w) == pid
                           : wanted[0] == '@'
                               ? windowPid(d, w) == pid && "@" + windowSize(d, w) == wanted
                               : kb::xWindowRole(d, w) == wanted;
        if (match)
            mapMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
    }
    long rss = -1;
    if (mapMs >= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
        rss = rssKb(pid);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(d);
    if (mapMs < 0) {
        std::fprintf(stderr, "kb_map_timer: no window with role %s mapped\n", wanted.c_str());
        return 1;
    }
    std::printf("map_ms=%.1f rss_kb=%ld\n", mapMs, rss);
    return 0;
}
