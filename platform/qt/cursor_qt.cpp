/*
 * Answers with the pointer's position in global screen coordinates, as Qt reports it.
 */
#include "platform/qt/cursor_qt.h"

#include <QCursor>

namespace kb {

QPoint QtCursor::position() {
    return QCursor::pos();
}

} // namespace kb
