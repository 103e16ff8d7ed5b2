#pragma once

class QScrollBar;

namespace kb {

// Qt's horizontal scroll bar turns Right into a step back and Left into a step on (its
// controls are inverted so that the mouse wheel scrolls as in a view). Here Right and Down
// step towards the maximum and Left and Up towards the minimum, the way the thumb moves on
// the screen; the wheel stays as it is.
void arrowsFollowThumb(QScrollBar* bar);

} // namespace kb
