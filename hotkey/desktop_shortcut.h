#pragma once

#include <QList>

namespace kb {

class Module1;

// The stored combination ("UseCtrlKey", "Key", "FunctionKey") as the virtual-key codes that
// are held together, read as the key watcher reads them. Empty when nothing but Ctrl is left.
QList<int> HotkeyKeys(Module1& app);

// Hands the stored combination to the desktop's shortcut service, where the session has one
// in place of the key watcher; its activation brings the bar to the front. Rebinds after a
// change; does nothing with the same combination or without the service.
void BindDesktopShortcut(Module1& app);

} // namespace kb
