#pragma once

#include "platform/key_state.h"

#include <QObject>

#include <array>

namespace kb {

// Key states from GetAsyncKeyState, which sees every key of the session and takes none. The
// keyboard's raw input, delivered to a hidden message-only window even while another program
// has the focus, tells when a key goes down, so that a watcher can sleep while nothing is held.
// Raw input is a copy of the keys posted to this thread: no key waits for it, none is taken,
// and the system never withdraws it from a program that is slow to read it (it does withdraw
// a low-level keyboard hook that once answers late, without a word).
class WinKeyState : public KeyState {
public:
    WinKeyState();
    ~WinKeyState() override;
    WinKeyState(const WinKeyState&) = delete;
    WinKeyState& operator=(const WinKeyState&) = delete;
    std::int16_t asyncKeyState(int virtualKey) override;
    bool onKeyDown(std::function<void()> pressed) override;
    bool mayBeDown(int virtualKey) override;

    // One key of the keyboard's raw input, as RAWKEYBOARD gives it: the virtual key (Ctrl,
    // Shift and Alt come as their common codes), the scan code and the RI_KEY_* flags. Public
    // for the tests, which can hand it any key.
    void rawKey(unsigned virtualKey, unsigned scanCode, unsigned flags);

private:
    bool listen();
    void announce();
    void keyChanged(unsigned virtualKey, bool down);

    std::function<void()> pressed_;
    std::array<bool, 256> down_{};
    bool announcing_ = false;
    void* window_ = nullptr; // the message-only window the raw input goes to
    bool listening_ = false;
    QObject context_; // a call posted to the event loop goes with this source
};

} // namespace kb
