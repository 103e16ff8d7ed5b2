#pragma once

#include <QColor>
#include <QPixmap>
#include <QRect>

class QPainter;
class QWidget;

namespace kb {

// Painting on the screen's own pixels at any scale (QT_SCALE_FACTOR, Xft.dpi 144 or 192).
// An edge drawn as a one-pixel line in the widget's units lands half a device pixel off at a
// scale of 2 and leaves a sliver of the fill outside it; edges drawn in whole device pixels,
// flush with the whole device pixels the widget covers, do not.
struct DevicePixels {
    QRect rect;   // the widget's whole device pixels, from 0, 0, in the painter's new units
    int unit = 1; // one pixel of the widget in whole device pixels, at least 1
};

// Switches `painter` (on `widget`) to device pixels; save() and restore() around it go back.
DevicePixels useDevicePixels(QPainter& painter, const QWidget& widget);

// A raised or sunken edge `width` device pixels wide along the inside of `rect`: `topLeft` on
// the top and left, `bottomRight` on the bottom and right (over the other two corners).
void drawDeviceEdge(QPainter& painter, const QRect& rect, int width, const QColor& topLeft,
                    const QColor& bottomRight);

// `picture` as it is to be drawn at `scale`: itself at a whole scale, where the toolkit doubles
// every pixel exactly; at any other, grown by whole pixels and then smoothly brought down to
// the device size, so that every stripe of a skin keeps one width.
QPixmap pictureForScale(const QPixmap& picture, qreal scale);

// pictureForScale, kept for the picture and scale it was last made for: a widget paints the
// same picture again and again.
class ScaledPicture {
public:
    const QPixmap& get(const QPixmap& picture, qreal scale);

private:
    qint64 key_ = 0;
    qreal scale_ = 0;
    QPixmap scaled_;
};

} // namespace kb
