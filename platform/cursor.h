#pragma once

#include <QPoint>

namespace kb {

// The mouse pointer's position in screen pixels.
class Cursor {
public:
    virtual ~Cursor() = default;
    virtual QPoint position() = 0;
};

} // namespace kb
