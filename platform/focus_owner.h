#pragma once

#include <cstdint>

namespace kb {

// The desktop's active window, whichever program owns it, so that a window which took the
// keyboard can hand it back. Callers rely on:
// - activeWindow: an opaque handle of the window that has the focus now; 0 when none is known
//   (no window manager that says, or a desktop that keeps it from programs).
// - activate: ask the window manager to give that window the focus again, as the user's own
//   request; a handle of a window that is gone does nothing.
class FocusOwner {
public:
    using Handle = std::uint64_t;
    virtual ~FocusOwner() = default;
    virtual Handle activeWindow() = 0;
    virtual void activate(Handle window) = 0;
};

} // namespace kb
