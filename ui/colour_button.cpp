#include "ui/colour_button.h"

#include "base/colours.h"
#include "ui/device_pixels.h"
#include "ui/focus_mark.h"
#include "ui/system_colours.h"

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
    // A raised bevel, sunken while pressed, so a tiny button still reads as a button.
    const QPalette& pal = palette();
    const QColor light = isDown() ? pal.color(QPalette::Shadow) : pal.color(QPalette::Light);
    const QColor dark = isDown() ? pal.color(QPalette::Light) : pal.color(QPalette::Shadow);
    p.save();
    const DevicePixels device = useDevicePixels(p, *this);
    p.fillRect(device.rect, toQColor(value_));
    drawDeviceEdge(p, device.rect, device.unit, light, dark);
    p.restore();
    // Inside the bevel: 5 x 9 pixels on a 9 x 13 button.
    if (markShown_ && hasFocus()) drawFocusMark(p, rect().adjusted(2, 2, -3, -3));
}

} // namespace kb
