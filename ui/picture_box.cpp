/*
 * Paints a picture or a plain colour and reports mouse and key input as signals. The setters store
 * what is to be shown and ask for a repaint; paintEvent then lays the background, the picture or
 * empty colour, the focus mark and the border over one another in that order. The picture is drawn
 * through scaled_, which keeps the scaled copy between paints.
 */
#include "ui/picture_box.h"

#include "ui/accessible_button.h"
#include "ui/device_pixels.h"
#include "ui/focus_mark.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace kb {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    exposeAsPushButton(this);
}

void PictureBox::setFocusMarkShown(bool on) {
    if (on == markShown_) return;
    markShown_ = on;
    // Without the focus no mark is painted either way, so there is nothing to repaint.
    if (hasFocus()) update();
}

void PictureBox::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            emit clicked();
            event->accept();
            return;
        }
    }
    // The base class ignores the key, which lets it travel on to the parent widget.
    QWidget::keyPressEvent(event);
}

void PictureBox::setPicture(const QPixmap& picture) {
    picture_ = picture;
    // The picture's own pixel ratio counts here: 48 pixels at ratio 2 make the box 24 wide. A null
    // picture leaves the size as it was.
    if (autoSize_ && !picture.isNull()) resize(picture.deviceIndependentSize().toSize());
    update();
}

void PictureBox::setBackColor(const QColor& colour) {
    back_ = colour;
    update();
}

void PictureBox::setEmptyColor(const QColor& colour) {
    empty_ = colour;
    update();
}

void PictureBox::setSunkenBorder(bool on) {
    sunken_ = on;
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (back_.isValid()) p.fillRect(rect(), back_);
    if (!picture_.isNull())
        p.drawPixmap(0, 0, scaled_.get(picture_, devicePixelRatioF()));
    else if (empty_.isValid())
        p.fillRect(rect(), empty_);
    // A one-pixel pen covers one pixel more to the right and below, hence -2: in a box 20 wide the
    // mark runs from column 1 to 18, one inside each edge.
    if (markShown_ && hasFocus()) drawFocusMark(p, rect().adjusted(1, 1, -2, -2));
    if (!sunken_) return;
    // Two edges: dark over light outside, the shadow along the top and left inside it.
    const QPalette& pal = palette();
    // From here on the painter counts in device pixels, so whatever is measured in widget units
    // has to be painted earlier.
    const DevicePixels device = useDevicePixels(p, *this);
    const int u = device.unit;
    drawDeviceEdge(p, device.rect, u, pal.color(QPalette::Dark), pal.color(QPalette::Light));
    // At scale 2 the unit is 2: the outer edge fills device pixels 0 and 1, the shadow 2 and 3.
    const QRect inner = device.rect.adjusted(u, u, -u, -u);
    const QColor shadow = pal.color(QPalette::Shadow);
    p.fillRect(QRect(inner.left(), inner.top(), inner.width(), u), shadow);
    p.fillRect(QRect(inner.left(), inner.top(), u, inner.height()), shadow);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    emit mouseDown(event->button());
    event->accept();
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    // Button-up first, so that the released picture is in place before the click's action.
    emit mouseUp(event->button());
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    event->accept();
}

} // namespace kb
