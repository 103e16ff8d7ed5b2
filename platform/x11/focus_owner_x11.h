#pragma once

#include "platform/focus_owner.h"

namespace kb {

// The active window as the window manager announces it (_NET_ACTIVE_WINDOW on the root
// window), handed back through the same protocol. Without X11 no window is known.
class X11FocusOwner : public FocusOwner {
public:
    Handle activeWindow() override;
    void activate(Handle window) override;
};

} // namespace kb
