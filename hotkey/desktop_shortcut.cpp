#include "hotkey/desktop_shortcut.h"

#include "app/module1.h"
#include "bar/launcher_bar.h"
#include "hotkey/hotkey_setting.h"
#include "platform/global_shortcut.h"

namespace kb {

QList<int> HotkeyKeys(Module1& app) {
    const HotkeySetting setting = ReadHotkeySetting(app);
    const std::int16_t useCtrl = setting.useCtrl;
    const QString& key = setting.key;
    const std::int16_t functionKey = setting.functionKey;
    // An empty letter without a function key never holds for the watcher: no keys at all.
    if (key.isEmpty() && functionKey <= 0) return {};
    QList<int> keys;
    if (useCtrl == 1) keys.append(kVkControl);
    if (!key.isEmpty()) keys.append(setting.keyCode);
    if (functionKey > 0) keys.append(kVkBeforeF1 + functionKey);
    return keys;
}

void BindDesktopShortcut(Module1& app) {
    GlobalShortcut* shortcut = app.platform().shortcut;
    if (!shortcut) return;
    shortcut->bind(HotkeyKeys(app), [&app] { app.BringToFront(app.form1()); });
}

} // namespace kb
