#pragma once

namespace kb {

// Keeps Qt's idea of where each top-level window stands equal to where the window manager
// put it. A reparenting window manager that places or moves a frame without telling the client
// (no synthetic ConfigureNotify) leaves Qt with the position it asked for, and with it every
// place it reports: mapToGlobal, and the extents assistive tools read (seen with icewm: the
// settings dialog 19 pixels off). After every map, reparent and configure of one of the
// program's windows the real place is looked up and, when Qt's differs, told to Qt the way
// ICCCM has window managers do it. Installs itself once; does nothing off X11.
void keepTruePositions();

} // namespace kb
