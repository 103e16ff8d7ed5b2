// A program for launches to start: notes how it was started, then optionally shows a window.
//   kb_recorder [--window] OUT [ARGS...]
// writes OUT (through a temporary file, so a reader never sees half of it): one "arg:A" line a
// given argument, "cwd:DIR", and "env:NAME=VALUE" for the whole environment, sorted. With
// --window it then maps a window of class kb_recorder that carries the startup id it was given
// (_NET_STARTUP_ID, as toolkits set it), and stays until the X server goes or a minute passes.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

extern char** environ;

namespace {

bool record(const std::string& out, int argc, char** argv, int first) {
    const std::string tmp = out + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "w");
    if (!f) return false;
    for (int i = first; i < argc; ++i)
        std::fprintf(f, "arg:%s\n", argv[i]);
    char cwd[4096];
    std::fprintf(f, "cwd:%s\n", getcwd(cwd, sizeof cwd) ? cwd : "?");
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    std::sort(env.begin(), env.end());
    for (const std::string& e : env)
        std::fprintf(f, "env:%s\n", e.c_str());
    return std::fclose(f) == 0 && std::rename(tmp.c_str(), out.c_str()) == 0;
}

int showWindow() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 1;
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 200, 300, 240, 120, 0, 0,
                                         WhitePixel(d, DefaultScreen(d)));
    XClassHint hint;
    char name[] = "kb_recorder";
    hint.res_name = name;
    hint.res_class = name;
    XSetClassHint(d, w, &hint);
    XStoreName(d, w, "recorder");
    if (const char* id = std::getenv("DESKTOP_STARTUP_ID"))
        XChangeProperty(d, w, XInternAtom(d, "_NET_STARTUP_ID", False),
                        XInternAtom(d, "UTF8_STRING", False), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(id),
                        static_cast<int>(std::strlen(id)));
    XMapWindow(d, w);
    XFlush(d);
    // Xlib ends the process when the server goes away.
    for (int i = 0; i < 600; ++i) {
        XSync(d, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    XCloseDisplay(d);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    int first = 1;
    const bool window = argc > first && std::strcmp(argv[first], "--window") == 0;
    if (window) ++first;
    if (argc <= first) {
        std::fprintf(stderr, "usage: kb_recorder [--window] OUT [ARGS...]\n");
        return 2;
    }
    if (!record(argv[first], argc, argv, first + 1)) return 1;
    return window ? showWindow() : 0;
}
