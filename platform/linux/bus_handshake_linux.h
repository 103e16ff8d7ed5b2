#pragma once

#include <chrono>

namespace kb {

enum class Handshake {
    Greeted,     // the bus answered Hello: a connection made now would work
    Refused,     // it closed, or refused us or our Hello: the D-Bus library gives up at once too
    NotFollowed, // it asked for what only the library can do (another way to log in, odd lines)
    TimedOut,    // it stayed silent somewhere before the Hello reply
};

// Logs in on `fd` (a connected, non-blocking stream socket to a D-Bus daemon) with the
// credentials of the socket and says Hello, as the D-Bus library does when it connects, waiting
// at most until `deadline` for the whole exchange.
Handshake greetBus(int fd, std::chrono::steady_clock::time_point deadline);

} // namespace kb
