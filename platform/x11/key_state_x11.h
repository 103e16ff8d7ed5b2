#pragma once

#include "platform/key_state.h"
#include "platform/x11/pressed_keys_x11.h"
#include "platform/x11/virtual_keys_x11.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QSocketNotifier;
typedef struct _XDisplay Display;
typedef union _XEvent XEvent;

namespace kb {

// Key states on the program's own X connection, observed without grabbing or consuming any
// key. With XInput 2.1 the raw key events of every keyboard keep a table of the keys that are
// down, so a poll while nothing is held costs no round trip to the server; a key the table
// holds down is confirmed with XQueryKeymap, which also mends a release the table missed.
// The same events wake a watcher when a key goes down, so that it need not poll while nothing
// is held. Without XInput 2.1 every poll reads XQueryKeymap and nothing wakes a watcher.
// Without X11 no key is ever down, and a watcher sleeps for good.
class X11KeyState : public KeyState {
public:
    X11KeyState();
    ~X11KeyState() override;
    std::int16_t asyncKeyState(int virtualKey) override;
    bool onKeyDown(std::function<void()> pressed) override;
    bool mayBeDown(int virtualKey) override;

private:
    using Keymap = PressedKeys::Keymap;
    bool isDown(int virtualKey);
    Display* display();
    void start(Display* d);
    // Reads the keyboard's events; `fromLoop` when the event loop found them, so that a key
    // that went down is announced to the watcher.
    void drainEvents(Display* d, bool fromLoop);
    bool takeEvent(Display* d, XEvent& ev);
    const Keymap& snapshot(Display* d);
    const std::vector<unsigned char>& keycodesFor(int virtualKey);

    KeyTransitions transitions_;
    std::map<int, std::vector<unsigned char>> keycodes_;
    PressedKeys pressed_;
    Keymap keymap_{};
    QElapsedTimer keymapAge_, drainAge_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void()> onPressed_;
    QMetaObject::Connection beforeSleep_;
    bool started_ = false;
    bool rawEvents_ = false;
    int xiOpcode_ = 0;
    int xkbEventBase_ = 0; // 0: no keyboard extension
    int leftInQueue_ = 0;  // events of others in Xlib's queue after the last read
};

} // namespace kb
