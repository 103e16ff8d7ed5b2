#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>

namespace kb {

// The pictures compiled into the program.
// The program icon: 32 x 32 at 8 and 4 bits per pixel, 16 x 16 at 4 bits per pixel.
QIcon programIcon();
// The built-in skin bitmaps 1000 to 1004; a null picture for any other id.
QPixmap builtInBitmap(int id);
// The about box's hand pointer, hot spot at the fingertip (5, 0).
QCursor handCursor();
// The settings dialog's 16 x 16 question mark.
QPixmap questionMark();

} // namespace kb
