#include "hotkey/hotkey_watcher.h"

#include "app/module1.h"
#include "bar/launcher_bar.h"
#include "base/timer_interval.h"
#include "base/value_conv.h"
#include "platform/key_state.h"

namespace kb {

namespace {

constexpr int kVkControl = 0x11;
constexpr int kVkBeforeF1 = 111;

} // namespace

bool IsKeyHeld(Module1& app, int virtualKey) {
    return app.platform().keys->asyncKeyState(virtualKey) == -32768;
}

void HotkeyTick(Module1& app, QTimer* timer) {
    const QString settings = QStringLiteral("Settings");
    // Working values start at 0 on every tick; a reading that fails leaves its value at 0.
    std::int16_t useCtrl = 0;
    int keyCode = 0;
    std::int16_t functionKey = 0;

    useCtrl = strictInt16(app.ReadSetting(settings, QStringLiteral("UseCtrlKey"), 1)).value_or(0);
    const QString key = app.ReadSetting(settings, QStringLiteral("Key"), QStringLiteral("M"));
    keyCode = characterCode(key).value_or(0);
    functionKey =
        strictInt16(app.ReadSetting(settings, QStringLiteral("FunctionKey"), 0)).value_or(0);

    const bool ctrlHolds = useCtrl == 1 ? IsKeyHeld(app, kVkControl) : true;
    // A combination without a letter is a function key, with or without Ctrl: the letter's
    // condition holds then. Without a function key either, nothing would be left to press
    // but Ctrl, so an empty letter never holds.
    const bool keyHolds = !key.isEmpty() ? IsKeyHeld(app, keyCode) : functionKey > 0;
    const bool functionHolds = functionKey > 0 ? IsKeyHeld(app, kVkBeforeF1 + functionKey) : true;

    if (ctrlHolds && keyHolds && functionHolds) app.BringToFront(app.form1());

    auto interval = strictInt32(app.ReadSetting(settings, QStringLiteral("CheckInterval"), 50));
    if (interval && *interval >= 0 && *interval <= 65535) SetTimerInterval(timer, *interval);
}

} // namespace kb
