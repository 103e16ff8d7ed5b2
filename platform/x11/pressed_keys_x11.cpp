#include "platform/x11/pressed_keys_x11.h"

namespace kb {

namespace {

bool validCode(int keycode) {
    return keycode >= 0 && keycode < 256;
}

int sourceBit(int source) {
    return source > 0 && source < 256 ? source : 0;
}

} // namespace

void PressedKeys::press(int keycode, int source) {
    if (validCode(keycode)) held_[keycode].set(sourceBit(source));
}

void PressedKeys::release(int keycode, int source) {
    if (!validCode(keycode)) return;
    held_[keycode].reset(sourceBit(source));
    // A holder that came from a snapshot has no device of its own to let go of it.
    held_[keycode].reset(kUnknownSource);
}

void PressedKeys::reconcile(const Keymap& snapshot) {
    for (int code = 0; code < 256; ++code) {
        const bool down = snapshot[code >> 3] & (1 << (code & 7));
        if (!down)
            held_[code].reset();
        else if (held_[code].none())
            held_[code].set(kUnknownSource);
    }
}

bool PressedKeys::isDown(int keycode) const {
    return validCode(keycode) && held_[keycode].any();
}

} // namespace kb
