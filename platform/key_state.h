#pragma once

#include <cstdint>
#include <functional>

namespace kb {

// Asynchronous state of a Windows virtual-key code, observed without grabbing or consuming the
// key. Bit 15 is set while the key is down; bit 0 is set when the key went down since that
// key's previous query (each query clears it). A code with no key on this keyboard is never
// down and answers 0.
//
// A source that hears keys go down by itself can also wake a watcher, so that the watcher
// sleeps while nothing it waits for is down instead of polling; a source that cannot keeps the
// defaults and is polled.
class KeyState {
public:
    virtual ~KeyState() = default;
    virtual std::int16_t asyncKeyState(int virtualKey) = 0;

    // Calls `pressed` on the user-interface thread, never from inside a query, each time any
    // key goes down, and answers whether it will; an empty function stops the calls.
    virtual bool onKeyDown(std::function<void()> pressed) {
        (void)pressed;
        return false;
    }
    // Whether the key may be down by the source's own account. Not a query: bit 0 is left
    // alone, and no key that is down ever answers false.
    virtual bool mayBeDown(int virtualKey) {
        (void)virtualKey;
        return true;
    }
};

} // namespace kb
