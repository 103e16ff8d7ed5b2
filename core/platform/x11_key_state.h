#pragma once

#include "key_state.h"
#include "virtual_keys.h"

#include <QElapsedTimer>
#include <array>
#include <map>
#include <vector>

namespace kb {

// Key states read with XQueryKeymap on the program's own X connection: it observes the keyboard
// without grabbing or consuming any key. Without X11 no key is ever down.
class X11KeyState : public KeyState {
public:
    std::int16_t asyncKeyState(int virtualKey) override;

private:
    bool isDown(int virtualKey);
    const std::vector<unsigned char>& keycodesFor(int virtualKey);
    void dropMappingIfChanged();

    KeyTransitions transitions_;
    std::map<int, std::vector<unsigned char>> keycodes_;
    std::array<char, 32> keymap_{};
    QElapsedTimer keymapAge_;
    int xkbEventBase_ = -1; // 0: no keyboard extension
};

} // namespace kb
