#include "resources.h"

#include <QPainter>

namespace kb {

QIcon programIcon() {
    QPixmap pm(32, 32);
    pm.fill(QColor(0x20, 0x50, 0x90));
    return QIcon(pm);
}

QPixmap builtInBitmap(int) { return {}; }

QCursor handCursor() { return QCursor(Qt::PointingHandCursor); }

QPixmap questionMark() {
    QPixmap pm(16, 16);
    pm.fill(Qt::lightGray);
    return pm;
}

} // namespace kb
