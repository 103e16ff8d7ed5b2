#pragma once

#include "platform/key_state.h"

#include <QObject>
#include <QTimer>

#include <array>
#include <atomic>

namespace kb {

// Key states from GetAsyncKeyState, which sees every key of the session and takes none. A
// low-level keyboard hook hears each key go down, so a watcher can sleep while nothing is
// held: the hook only notes the key and posts a call to the user-interface thread, and always
// hands the key on (CallNextHookEx), so the focused program still receives it.
//
// Windows removes a low-level hook, without a word, once its thread is late to answer beyond
// LowLevelHooksTimeout (a long stall of the user-interface thread), and a watcher asleep on it
// would sleep for good. So the hook is set anew every few seconds, the new one before the old
// one goes, so that no key falls between: one wake-up per period, nothing per key.
class WinKeyState : public KeyState {
public:
    static constexpr int kRearmMs = 5000;

    explicit WinKeyState(int rearmMs = kRearmMs);
    ~WinKeyState() override;
    std::int16_t asyncKeyState(int virtualKey) override;
    bool onKeyDown(std::function<void()> pressed) override;
    bool mayBeDown(int virtualKey) override;

    // What the hook does with one key event; public for the tests, which cannot make the
    // system call the hook.
    void hookEvent(unsigned virtualKey, bool down);
    // The hook in place, for the tests that take it away as the system would.
    void* hookHandle() const { return hook_; }

private:
    void install();
    void announce();

    std::function<void()> pressed_;
    std::array<bool, 256> down_{};
    std::atomic<bool> announcing_{false};
    void* hook_ = nullptr;
    QObject context_; // a call posted to the event loop goes with this source
    QTimer rearm_;
};

} // namespace kb
