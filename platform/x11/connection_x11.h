#pragma once

#include <cstdint>

typedef struct _XDisplay Display;

namespace kb {

// The program's own connection to the X server, opened on first use, for requests that must
// not disturb Qt's event handling (waiting for a server timestamp, polling the keyboard).
// Null when the program does not run on X11.
Display* x11Display();

// A fresh server time (an X Time) from the display: after a polled hotkey no recent X event
// carries one, and a stale time lets focus-stealing prevention refuse what it stamps. Waits a
// bounded time for the server's answer; CurrentTime (0) stands in when none comes.
unsigned long serverTime(Display* d);

// Makes sure Qt's own requests (a map, a property Qt wrote) reach the server before ours.
void flushQtConnection();

} // namespace kb
