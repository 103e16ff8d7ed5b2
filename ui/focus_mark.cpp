/*
 * Draws a solid black outline, then white dots on the same pixels, so black shows in the gaps.
 */
#include "ui/focus_mark.h"

#include <QPainter>

namespace kb {

void drawFocusMark(QPainter& painter, const QRect& outline) {
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(outline);
    painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
    painter.drawRect(outline);
    painter.restore();
}

} // namespace kb
