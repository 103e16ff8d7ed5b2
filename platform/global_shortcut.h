#pragma once

#include <QList>
#include <functional>

namespace kb {

// A key combination the desktop itself watches and reports, for sessions where no program may
// observe the keyboard (Wayland). The program has one such shortcut: "show the bar".
class GlobalShortcut {
public:
    using Activated = std::function<void()>;

    virtual ~GlobalShortcut() = default;
    // Asks the desktop for the shortcut, with `virtualKeys` (Windows virtual-key codes that are
    // held together; VK_CONTROL 0x11 among them for Ctrl) as the preferred keys; the desktop
    // may keep a key its user chose instead. `activated` runs each time the desktop reports
    // the shortcut. A later call with other keys rebinds; with the same keys it does nothing.
    // Works in the background: a desktop that offers no shortcuts is reported once on
    // standard error.
    virtual void bind(const QList<int>& virtualKeys, Activated activated) = 0;
};

} // namespace kb
