#pragma once

#include <QRect>

class QPainter;

namespace kb {

// The keyboard focus mark of the bar's tiny controls: a dotted black and white outline, which
// shows on any button colour and any skin picture while taking a single pixel's width.
void drawFocusMark(QPainter& painter, const QRect& outline);

} // namespace kb
