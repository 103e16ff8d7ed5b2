#include "platform/win/focus_owner_win.h"

#include <windows.h>

namespace kb {

FocusOwner::Handle WinFocusOwner::activeWindow() {
    return reinterpret_cast<std::uintptr_t>(GetForegroundWindow());
}

void WinFocusOwner::activate(Handle window) {
    HWND h = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
    if (h && IsWindow(h)) SetForegroundWindow(h);
}

} // namespace kb
