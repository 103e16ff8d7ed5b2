// For the end-to-end scripts: kb_selection_owner NAME prints the window that owns the X
// selection NAME (decimal, as xdotool prints ids) and exits 0, or exits 1 when nobody owns it
// (2 without an X server). A tray host owns _NET_SYSTEM_TRAY_S<screen> once it takes icons.
#include <X11/Xlib.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kb_selection_owner SELECTION\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 2;
    const Window owner = XGetSelectionOwner(d, XInternAtom(d, argv[1], False));
    if (owner != None) std::printf("%lu\n", owner);
    XCloseDisplay(d);
    return owner != None ? 0 : 1;
}
