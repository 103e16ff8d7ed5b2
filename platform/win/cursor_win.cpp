#include "platform/win/cursor_win.h"

#include <windows.h>

namespace kb {

QPoint WinCursor::position() {
    POINT p{};
    if (!GetCursorPos(&p)) return {};
    return QPoint(p.x, p.y);
}

} // namespace kb
