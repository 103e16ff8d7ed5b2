// The floor for a launch: a bare X window, the bar's size, that starts PROGRAM with
// posix_spawn when a mouse button is released over it. Prints its window id once mapped.
//
//   bare_launcher PROGRAM
#include <X11/Xlib.h>

#include <csignal>
#include <cstdio>
#include <spawn.h>

extern char** environ;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bare_launcher PROGRAM\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 2;
    // Children are reaped by the system.
    std::signal(SIGCHLD, SIG_IGN);
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 400, 20, 0, 0,
                                         WhitePixel(d, DefaultScreen(d)));
    XSelectInput(d, w, ButtonPressMask | ButtonReleaseMask | StructureNotifyMask);
    XMapWindow(d, w);
    for (;;) {
        XEvent ev;
        XNextEvent(d, &ev);
        if (ev.type == MapNotify) {
            std::printf("%lu\n", w);
            std::fflush(stdout);
        } else if (ev.type == ButtonRelease) {
            char* args[] = {argv[1], nullptr};
            pid_t pid;
            posix_spawn(&pid, argv[1], nullptr, nullptr, args, environ);
        }
    }
}
