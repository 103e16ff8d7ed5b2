// Timings seen from outside the program, for the measuring script:
//   kb_xwatch start ROLE... -- PROGRAM [ARGS...]
//       starts PROGRAM, prints its process id, then "ROLE MS" when a window of the program with
//       that role is first viewable, MS counted from just before the start. Leaves it running.
//   kb_xwatch hotkey WID
//       presses Ctrl+M through XTEST, prints the milliseconds until WID is the topmost managed
//       window (_NET_CLIENT_LIST_STACKING), then releases the keys.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "tests/support/x_client.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

std::vector<Window> windowList(Display* d, const char* name) {
    Atom prop = XInternAtom(d, name, False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::vector<Window> out;
    if (XGetWindowProperty(d, DefaultRootWindow(d), prop, 0, 4096, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) == Success &&
        data) {
        for (unsigned long i = 0; i < count; ++i)
            out.push_back(reinterpret_cast<Window*>(data)[i]);
        XFree(data);
    }
    return out;
}

int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

int start(Display* d, std::vector<std::string> roles, char** command) {
    const Clock::time_point t0 = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        // The caller reads our output to its end: the program must not hold it open.
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execvp(command[0], command);
        _exit(127);
    }
    std::printf("%d\n", pid);
    std::fflush(stdout);
    std::vector<bool> seen(roles.size(), false);
    size_t left = roles.size();
    while (left > 0 && msSince(t0) < 10000) {
        for (Window w : windowList(d, "_NET_CLIENT_LIST")) {
            XWindowAttributes a;
            if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) continue;
            std::string r = kb::xWindowRole(d, w);
            for (size_t i = 0; i < roles.size(); ++i)
                if (!seen[i] && r == roles[i]) {
                    seen[i] = true;
                    --left;
                    std::printf("%s %.1f\n", r.c_str(), msSince(t0));
                    std::fflush(stdout);
                }
        }
        usleep(500);
    }
    return left == 0 ? 0 : 1;
}

int hotkey(Display* d, Window target) {
    void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
    auto fake = xtst ? reinterpret_cast<int (*)(Display*, unsigned, Bool, unsigned long)>(
                           dlsym(xtst, "XTestFakeKeyEvent"))
                     : nullptr;
    if (!fake) {
        std::fprintf(stderr, "kb_xwatch: libXtst.so.6 is not available\n");
        return 2;
    }
    const unsigned ctrl = XKeysymToKeycode(d, XK_Control_L);
    const unsigned m = XKeysymToKeycode(d, XK_m);
    const Clock::time_point t0 = Clock::now();
    fake(d, ctrl, True, CurrentTime);
    fake(d, m, True, CurrentTime);
    XFlush(d);
    int rc = 1;
    while (msSince(t0) < 5000) {
        std::vector<Window> stack = windowList(d, "_NET_CLIENT_LIST_STACKING");
        if (!stack.empty() && stack.back() == target) {
            std::printf("%.1f\n", msSince(t0));
            rc = 0;
            break;
        }
        usleep(200);
    }
    fake(d, m, False, CurrentTime);
    fake(d, ctrl, False, CurrentTime);
    XSync(d, False);
    return rc;
}

} // namespace

int main(int argc, char** argv) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "kb_xwatch: no X display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    if (argc >= 4 && std::strcmp(argv[1], "start") == 0) {
        std::vector<std::string> roles;
        int i = 2;
        for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i)
            roles.emplace_back(argv[i]);
        if (i + 1 >= argc) return 2;
        return start(d, roles, argv + i + 1);
    }
    if (argc == 3 && std::strcmp(argv[1], "hotkey") == 0)
        return hotkey(d, static_cast<Window>(std::stoul(argv[2], nullptr, 0)));
    std::fprintf(stderr, "usage: kb_xwatch start ROLE... -- PROGRAM | kb_xwatch hotkey WID\n");
    return 2;
}
