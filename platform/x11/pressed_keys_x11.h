#pragma once

#include <array>
#include <bitset>

namespace kb {

// Which X keycodes are down, kept from key press and release events of every keyboard, each
// key by the devices that hold it: a key two keyboards hold stays down until both let go.
// A snapshot of the server's keymap fills in keys whose holder is unknown (held before the
// events were selected, or after a keymap change) and clears keys whose release went unseen.
class PressedKeys {
public:
    using Keymap = std::array<char, 32>; // XQueryKeymap's bit vector, keycode n at bit n

    void press(int keycode, int source);
    void release(int keycode, int source);
    // Takes the snapshot as the truth, keeping the holders of keys that are still down.
    void reconcile(const Keymap& snapshot);
    void clear() { held_.fill({}); }
    bool isDown(int keycode) const;

private:
    static constexpr int kUnknownSource = 0; // 0 is no device: it names every device
    std::array<std::bitset<256>, 256> held_{};
};

} // namespace kb
