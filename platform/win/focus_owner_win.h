#pragma once

#include "platform/focus_owner.h"

namespace kb {

// The foreground window, whichever program owns it.
class WinFocusOwner : public FocusOwner {
public:
    Handle activeWindow() override;
    void activate(Handle window) override;
};

} // namespace kb
