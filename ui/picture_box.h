#pragma once

#include "ui/device_pixels.h"

#include <QPixmap>
#include <QWidget>

namespace kb {

// A borderless box that shows a picture at its natural size from its top-left corner. With
// autoSize it takes the size of its picture, its top-left corner staying in place. It reports
// presses and releases with the button, and a click when the left button is released over it.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);
    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return picture_; }
    void setAutoSize(bool on) { autoSize_ = on; }
    void setBackColor(const QColor& colour);
    // What the box shows while it holds no picture; without one the window behind shows.
    void setEmptyColor(const QColor& colour);
    // A sunken 3D border inside the box's edge, so that a box in the window's own colour still
    // shows where it is.
    void setSunkenBorder(bool on);
    // Whether the focus mark shows while the box has the focus (see ColourButton).
    void setFocusMarkShown(bool on);
    bool focusMarkShown() const { return markShown_; }

signals:
    void mouseDown(Qt::MouseButton button);
    void mouseUp(Qt::MouseButton button);
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Enter, Return or Space on a box that takes the focus is a click.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPixmap picture_;
    ScaledPicture scaled_;
    QColor back_;
    QColor empty_;
    bool autoSize_ = false;
    bool sunken_ = false;
    bool markShown_ = false;
};

} // namespace kb
