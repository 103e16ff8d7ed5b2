#pragma once

#include <QTimer>
#include <vector>

namespace kb {

class Module1;

// True only for a key that is down and was already down at its previous query: a key state
// of exactly 0x8000.
bool IsKeyHeld(Module1& app, int virtualKey);

// The combination one tick read from the store.
struct HotkeyCombination {
    std::vector<int> keys; // the keys the tick queried, in its order
    bool canFire = false;  // false when nothing is left to press but Ctrl
};

// One tick of the hotkey timer: reads the combination, raises the bar while every key of it is
// held, then sets the timer's interval from the store.
HotkeyCombination HotkeyTick(Module1& app, QTimer* timer);

// Runs the ticks on the hotkey timer. With a key source that hears keys go down, the timer
// sleeps while a key of the combination is up, and a key going down (asleep or not) brings a
// tick at once and, when every key of the combination may be down, a second one a millisecond
// later, which sees them held. While the combination stays held the ticks come at the stored
// interval. Without such a source the timer simply polls. The timer's interval stays the
// stored polling interval either way; a stopped timer is the hotkey switched off, unless the
// watcher sleeps.
class HotkeyWatcher {
public:
    HotkeyWatcher(Module1& app, QTimer* timer);
    ~HotkeyWatcher();
    HotkeyWatcher(const HotkeyWatcher&) = delete;
    HotkeyWatcher& operator=(const HotkeyWatcher&) = delete;

    // A tick of the timer.
    void timerTick() { tick(false); }
    // The interval a dialog sets: 0 switches the hotkey off, any other value on.
    void setInterval(int milliseconds);
    bool sleeping() const { return sleeping_; }

private:
    void tick(bool woken);
    void keyWentDown();

    Module1& app_;
    QTimer* timer_;
    QTimer soon_; // the ticks a key going down asks for, outside the interval
    bool soonIsWake_ = false;
    bool asked_ = false;    // whether the key source was asked for wake-ups yet
    bool canSleep_ = false; // it gives them
    bool sleeping_ = false;
};

} // namespace kb
