#pragma once

#include <string>

namespace kb {

enum class BusProbe {
    Answers, // the bus answered Hello, and a call after it, in time
    Silent,  // it took the connection and had not answered them in time (a stopped daemon)
    Unknown, // nothing to connect to, or the bus refused: the D-Bus library fails fast
};

// Connects to the bus of a D-Bus address as the toolkit is about to, through the login, the
// Hello reply and the reply to one call after it, at most `milliseconds` in all: the toolkit's
// own connection waits without end for a bus that took the socket and then stalls anywhere
// before the Hello reply, and each of its calls after waits 25 seconds on a bus that stalls
// after it. Local sockets are
// followed here; other transports and logins by the D-Bus library itself, in a child process.
BusProbe probeBus(const std::string& address, int milliseconds);

} // namespace kb
