#pragma once

#include "platform/cursor.h"

namespace kb {

// The pointer's place as Qt reports it, for systems whose window system Qt speaks to directly.
class QtCursor : public Cursor {
public:
    QPoint position() override;
};

} // namespace kb
