#pragma once

#include <cstdint>

namespace kb {

// Asynchronous state of a Windows virtual-key code, observed without grabbing or consuming the
// key. Bit 15 is set while the key is down; bit 0 is set when the key went down since that
// key's previous query (each query clears it). A code with no key on this keyboard is never
// down and answers 0.
class KeyState {
public:
    virtual ~KeyState() = default;
    virtual std::int16_t asyncKeyState(int virtualKey) = 0;
};

} // namespace kb
