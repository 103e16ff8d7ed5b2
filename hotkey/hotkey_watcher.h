#pragma once

class QTimer;

namespace kb {

class Module1;

// True only for a key that is down and was already down at its previous query: a key state
// of exactly 0x8000.
bool IsKeyHeld(Module1& app, int virtualKey);

// One tick of the hotkey timer: reads the combination, raises the bar while every key of it is
// held, then sets the timer's interval from the store.
void HotkeyTick(Module1& app, QTimer* timer);

} // namespace kb
