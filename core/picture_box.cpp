/*
 * Draws a picture over an optional background colour and turns mouse buttons into signals; the
 * setters store their value and schedule the repaint that shows it.
 */
#include "picture_box.h"

#include <QMouseEvent>
#include <QPainter>

namespace kb {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::setPicture(const QPixmap& picture) {
    picture_ = picture;
    // Logical size, not pixels: a 200 x 100 picture with device pixel ratio 2 gives 100 x 50.
    if (autoSize_ && !picture.isNull()) resize(picture.deviceIndependentSize().toSize());
    update();
}

void PictureBox::setBackColor(const QColor& colour) {
    back_ = colour;
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (back_.isValid()) p.fillRect(rect(), back_);
    if (!picture_.isNull()) p.drawPixmap(0, 0, picture_);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    emit mouseDown(event->button());
    event->accept();
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    // Button-up first, so that the released picture is in place before the click's action.
    emit mouseUp(event->button());
    // A press dragged off the widget still ends in mouseUp, but not in a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    event->accept();
}

} // namespace kb
