/*
 * Lets a widget paint borders and pictures on whole device pixels when the screen scale is
 * fractional. useDevicePixels rescales the painter and hands back the rectangle and unit that
 * drawDeviceEdge can then work with. Pictures take another path: ScaledPicture::get calls
 * pictureForScale only when the picture's cache key or the scale has changed.
 */
#include "ui/device_pixels.h"

#include <QPainter>
#include <QWidget>

#include <cmath>

namespace kb {

DevicePixels useDevicePixels(QPainter& painter, const QWidget& widget) {
    const qreal scale = widget.devicePixelRatioF();
    // At scale 1.5 a widget at x 3 and 5 wide spans device pixels 4.5 to 12. left becomes 5, the
    // painter moves by 0.5 and the rectangle is 12 - 5 = 7 wide.
    const QPointF origin = QPointF(widget.mapTo(widget.window(), QPoint(0, 0))) * scale;
    const QPointF end = origin + QPointF(widget.width(), widget.height()) * scale;
    const int left = qRound(origin.x()), top = qRound(origin.y());
    painter.scale(1 / scale, 1 / scale);
    // The widget may start inside a device pixel; its first whole one is the new origin.
    painter.translate(left - origin.x(), top - origin.y());
    DevicePixels out;
    // Both ends are rounded, not the width, so widgets that share an edge round it to the same
    // device pixel.
    out.rect = QRect(0, 0, qRound(end.x()) - left, qRound(end.y()) - top);
    out.unit = qMax(1, qRound(scale));
    return out;
}

void drawDeviceEdge(QPainter& painter, const QRect& rect, int width, const QColor& topLeft,
                    const QColor& bottomRight) {
    // In a rectangle thinner than the edge the bands are narrowed, so they stay inside it; an
    // empty one draws nothing.
    const int w = qMin(width, qMin(rect.width(), rect.height()));
    if (w <= 0) return;
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), w), topLeft);
    painter.fillRect(QRect(rect.left(), rect.top(), w, rect.height()), topLeft);
    painter.fillRect(QRect(rect.left(), rect.bottom() - w + 1, rect.width(), w), bottomRight);
    painter.fillRect(QRect(rect.right() - w + 1, rect.top(), w, rect.height()), bottomRight);
}

QPixmap pictureForScale(const QPixmap& picture, qreal scale) {
    if (picture.isNull() || scale == std::floor(scale)) return picture;
    const QSize device = (QSizeF(picture.size()) * scale).toSize();
    // At scale 1.5 a 16-pixel side is doubled to 32, then smoothed down to 24.
    const int whole = int(std::ceil(scale));
    const QImage grown = picture.toImage().scaled(picture.size() * whole, Qt::IgnoreAspectRatio,
                                                  Qt::FastTransformation);
    QPixmap out =
        QPixmap::fromImage(grown.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    // With the ratio set, those 24 pixels are drawn 24 / 1.5 = 16 units wide, the picture's own
    // size.
    out.setDevicePixelRatio(scale);
    return out;
}

const QPixmap& ScaledPicture::get(const QPixmap& picture, qreal scale) {
    // scale_ starts at 0, which no real scale equals, so the first call makes the picture.
    if (picture.cacheKey() != key_ || scale != scale_) {
        key_ = picture.cacheKey();
        scale_ = scale;
        scaled_ = pictureForScale(picture, scale);
    }
    return scaled_;
}

} // namespace kb
