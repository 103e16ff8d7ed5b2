#include "ui/colour_button.h"

#include "base/colours.h"
#include "ui/focus_mark.h"

#include <QPainter>

namespace kb {

ColourButton::ColourButton(QWidget* parent) : QAbstractButton(parent), value_(kButtonFace) {
    setFocusPolicy(Qt::NoFocus);
}

void ColourButton::setBackColor(std::uint32_t value) {
    if (value == value_) return;
    value_ = value;
    update();
}

void ColourButton::setFocusMarkShown(bool on) {
    if (on == markShown_) return;
    markShown_ = on;
    if (hasFocus()) update();
}

void ColourButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, toQColor(value_));
    // A raised bevel, sunken while pressed, so a tiny button still reads as a button.
    const QPalette& pal = palette();
    QColor light = isDown() ? pal.color(QPalette::Shadow) : pal.color(QPalette::Light);
    QColor dark = isDown() ? pal.color(QPalette::Light) : pal.color(QPalette::Shadow);
    p.setPen(light);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(dark);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    // Inside the bevel: 5 x 9 pixels on a 9 x 13 button.
    if (markShown_ && hasFocus()) drawFocusMark(p, r.adjusted(2, 2, -3, -3));
}

} // namespace kb
