#pragma once

#include <string>

namespace kb {

enum class BusProbe {
    Answers, // the bus took part in the handshake in time
    Silent,  // it took the connection and said nothing in time (a stopped bus daemon)
    Unknown, // nothing to probe here, or the connection failed: the D-Bus library fails fast
};

// Knocks at the bus of a D-Bus address ("unix:path=...;unix:abstract=...") before the toolkit
// connects there: the toolkit's connection waits without end for a daemon that accepted the
// socket and never answers. Only the first line of the authentication is awaited, at most
// `milliseconds` in all; other kinds of address are not probed.
BusProbe probeBus(const std::string& address, int milliseconds);

} // namespace kb
