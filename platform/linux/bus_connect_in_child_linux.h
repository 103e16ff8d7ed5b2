#pragma once

#include <chrono>
#include <string>

namespace kb {

enum class ChildConnect {
    Connected, // the D-Bus library connected, was greeted and had a call answered
    Failed,    // it gave up on its own
    TimedOut,  // it was still waiting at the deadline, and the child was ended
};

// Lets the D-Bus library itself connect to the bus at `address` (through Hello and a call after
// it), in a child
// process that is ended at `deadline`: for the kinds of address and of login the probe does not
// follow itself (tcp, programs that are started to reach the bus, cookies). To be called
// before the toolkit starts threads of its own.
ChildConnect connectInChild(const std::string& address,
                            std::chrono::steady_clock::time_point deadline);

} // namespace kb
