#pragma once

#include "platform/cursor.h"
#include "platform/focus_owner.h"

namespace kb {

// The foreground window, whichever program owns it.
class WinFocusOwner : public FocusOwner {
public:
    Handle activeWindow() override;
    void activate(Handle window) override;
};

// The pointer's place from GetCursorPos.
class WinCursor : public Cursor {
public:
    QPoint position() override;
};

} // namespace kb
