#include "hotkey/desktop_shortcut.h"

#include "app/module1.h"
#include "bar/launcher_bar.h"
#include "base/value_conv.h"
#include "platform/global_shortcut.h"

namespace kb {

namespace {

constexpr int kVkControl = 0x11;
constexpr int kVkBeforeF1 = 111;

} // namespace

QList<int> HotkeyKeys(Module1& app) {
    const QString settings = QStringLiteral("Settings");
    const auto useCtrl =
        strictInt16(app.ReadSetting(settings, QStringLiteral("UseCtrlKey"), 1)).value_or(0);
    const QString key = app.ReadSetting(settings, QStringLiteral("Key"), QStringLiteral("M"));
    const auto functionKey =
        strictInt16(app.ReadSetting(settings, QStringLiteral("FunctionKey"), 0)).value_or(0);
    // An empty letter without a function key never holds for the watcher: no keys at all.
    if (key.isEmpty() && functionKey <= 0) return {};
    QList<int> keys;
    if (useCtrl == 1) keys.append(kVkControl);
    if (!key.isEmpty()) keys.append(characterCode(key).value_or(0));
    if (functionKey > 0) keys.append(kVkBeforeF1 + functionKey);
    return keys;
}

void BindDesktopShortcut(Module1& app) {
    GlobalShortcut* shortcut = app.platform().shortcut;
    if (!shortcut) return;
    shortcut->bind(HotkeyKeys(app), [&app] { app.BringToFront(app.form1()); });
}

} // namespace kb
