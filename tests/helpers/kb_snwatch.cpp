// Listens for the startup-notification messages broadcast on the X server's root window:
//   kb_snwatch OUT [COUNT]
// creates OUT once it listens, then appends each whole message to it as one line
// ("new: ID=..." or "remove: ID=..."), put together from its _NET_STARTUP_INFO_BEGIN and
// _NET_STARTUP_INFO client messages by the window that sent them; with COUNT, rewrites that
// file after each whole message with the number of client messages seen so far. Runs until
// the server goes.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: kb_snwatch OUT [COUNT]\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 1;
    const Atom begin = XInternAtom(d, "_NET_STARTUP_INFO_BEGIN", False);
    const Atom more = XInternAtom(d, "_NET_STARTUP_INFO", False);
    // The messages are sent to the root window with this mask.
    XSelectInput(d, DefaultRootWindow(d), PropertyChangeMask);
    XSync(d, False);
    FILE* out = std::fopen(argv[1], "a");
    if (!out) return 1;
    std::fflush(out);
    std::map<Window, std::string> partial;
    unsigned long pieces = 0;
    for (;;) {
        XEvent ev;
        XNextEvent(d, &ev); // Xlib ends the process when the server goes away
        if (ev.type != ClientMessage || ev.xclient.format != 8) continue;
        const Atom type = ev.xclient.message_type;
        if (type != begin && type != more) continue;
        const Window from = ev.xclient.window;
        if (type == begin)
            partial[from].clear();
        else if (!partial.count(from))
            continue; // the start of it went unseen
        ++pieces;
        const char* bytes = ev.xclient.data.b;
        const size_t len = strnlen(bytes, 20);
        partial[from].append(bytes, len);
        if (len < 20) {
            std::fprintf(out, "%s\n", partial[from].c_str());
            std::fflush(out);
            partial.erase(from);
            if (argc == 3) {
                if (FILE* count = std::fopen(argv[2], "w")) {
                    std::fprintf(count, "%lu\n", pieces);
                    std::fclose(count);
                }
            }
        }
    }
}
