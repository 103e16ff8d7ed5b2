/*
 * Reads and sets the foreground window, and reads the pointer's position, by direct system calls.
 */
#include "platform/win/win_focus_owner.h"

#include <windows.h>

namespace kb {

FocusOwner::Handle WinFocusOwner::activeWindow() {
    return reinterpret_cast<std::uintptr_t>(GetForegroundWindow());
}

void WinFocusOwner::activate(Handle window) {
    HWND h = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
    // The window may have closed since its handle was taken.
    if (h && IsWindow(h)) SetForegroundWindow(h);
}

QPoint WinCursor::position() {
    POINT p{};
    // On failure the result is the point 0, 0.
    if (!GetCursorPos(&p)) return {};
    return QPoint(p.x, p.y);
}

} // namespace kb
