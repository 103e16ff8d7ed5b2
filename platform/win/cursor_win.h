#pragma once

#include "platform/cursor.h"

namespace kb {

// The pointer's place from GetCursorPos.
class WinCursor : public Cursor {
public:
    QPoint position() override;
};

} // namespace kb
