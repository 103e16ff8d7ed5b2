#include "hotkey/hotkey_watcher.h"

#include "app/module1.h"
#include "bar/launcher_bar.h"
#include "base/store_schema.h"
#include "base/timer_interval.h"
#include "base/value_conv.h"
#include "hotkey/hotkey_setting.h"
#include "platform/key_state.h"

#include <algorithm>

namespace kb {

bool IsKeyHeld(Module1& app, int virtualKey) {
    return app.platform().keys->asyncKeyState(virtualKey) == -32768;
}

HotkeyCombination HotkeyTick(Module1& app, QTimer* timer) {
    const HotkeySetting setting = ReadHotkeySetting(app);
    const std::int16_t useCtrl = setting.useCtrl;
    const QString& key = setting.key;
    const int keyCode = setting.keyCode;
    const std::int16_t functionKey = setting.functionKey;

    HotkeyCombination combination;
    auto held = [&](int code) {
        combination.keys.push_back(code);
        return IsKeyHeld(app, code);
    };
    const bool ctrlHolds = useCtrl == 1 ? held(kVkControl) : true;
    // A combination without a letter is a function key, with or without Ctrl: the letter's
    // condition holds then. Without a function key either, nothing would be left to press
    // but Ctrl, so an empty letter never holds.
    const bool keyHolds = !key.isEmpty() ? held(keyCode) : functionKey > 0;
    const bool functionHolds = functionKey > 0 ? held(kVkBeforeF1 + functionKey) : true;
    combination.canFire = !key.isEmpty() || functionKey > 0;

    if (ctrlHolds && keyHolds && functionHolds) app.BringToFront(app.form1());

    auto interval = strictInt32(
        app.ReadSetting(schema::kSettings, schema::kCheckInterval, schema::kDefaultCheckInterval));
    if (interval && *interval >= 0 && *interval <= 65535) SetTimerInterval(timer, *interval);
    return combination;
}

HotkeyWatcher::HotkeyWatcher(Module1& app, QTimer* timer) : app_(app), timer_(timer) {
    soon_.setSingleShot(true);
    soon_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&soon_, &QTimer::timeout, &soon_, [this] { tick(soonIsWake_); });
}

HotkeyWatcher::~HotkeyWatcher() {
    if (canSleep_) app_.platform().keys->onKeyDown({});
}

void HotkeyWatcher::setInterval(int milliseconds) {
    sleeping_ = false;
    soon_.stop();
    // Running again, the next tick decides afresh whether to sleep.
    SetTimerInterval(timer_, milliseconds);
}

void HotkeyWatcher::keyWentDown() {
    if (sleeping_) {
        sleeping_ = false;
        // Back at the polling interval it had, which the tick may change.
        timer_->start();
    } else if (!timer_->isActive()) {
        return; // switched off
    }
    // Awake too, a key pressed again between two ticks is answered at once rather than at the
    // next interval.
    soonIsWake_ = true;
    soon_.start(0);
}

void HotkeyWatcher::tick(bool woken) {
    const HotkeyCombination combination = HotkeyTick(app_, timer_);
    if (!timer_->isActive()) {
        // Switched off: only a new interval starts it again, never a key.
        soon_.stop();
        return;
    }
    if (!asked_) {
        // Asked after the first tick, which has opened the key source anyway.
        asked_ = true;
        canSleep_ = app_.platform().keys->onKeyDown([this] { keyWentDown(); });
    }
    if (!canSleep_) return;
    KeyState* keys = app_.platform().keys;
    const bool mayHold =
        combination.canFire && std::all_of(combination.keys.begin(), combination.keys.end(),
                                           [keys](int code) { return keys->mayBeDown(code); });
    if (!mayHold) {
        timer_->stop();
        soon_.stop();
        sleeping_ = true;
    } else if (woken) {
        // A key just went down, so this tick saw it pressed: the next query sees it held.
        soonIsWake_ = false;
        soon_.start(1);
    }
}

} // namespace kb
