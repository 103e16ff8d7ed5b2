#pragma once

#include <cstdint>

typedef struct _XDisplay Display;

namespace kb {

// The program's own connection to the X server, opened on first use, for requests that must
// not disturb Qt's event handling (waiting for a server timestamp, polling the keyboard).
// Null when the program does not run on X11.
Display* x11Display();

// Makes sure Qt's own requests (a map, a property Qt wrote) reach the server before ours.
void flushQtConnection();

} // namespace kb
