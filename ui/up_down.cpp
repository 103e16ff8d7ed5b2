/*
 * Holds an integer within a fixed range and steps it with two auto-repeating arrow buttons. A
 * click runs stepUp or stepDown, and both go through setValue, which clamps the value and signals
 * real changes.
 */
#include "ui/up_down.h"

#include <QToolButton>

namespace kb {

// A maximum below the minimum is raised to it, so 5 and 3 give the range 5 to 5 and qBound gets
// its bounds in order.
UpDown::UpDown(int minimum, int maximum, QWidget* parent)
    : QWidget(parent), minimum_(minimum), maximum_(qMax(minimum, maximum)), value_(minimum) {
    auto arrow = [this](Qt::ArrowType type, const char* name) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setArrowType(type);
        b->setAutoRepeat(true);
        // Clicking an arrow leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    up_ = arrow(Qt::UpArrow, "up");
    down_ = arrow(Qt::DownArrow, "down");
    setArrowNames(QStringLiteral("増やす"), QStringLiteral("減らす"));
    connect(up_, &QToolButton::clicked, this, &UpDown::stepUp);
    connect(down_, &QToolButton::clicked, this, &UpDown::stepDown);
}

void UpDown::setArrowNames(const QString& up, const QString& down) {
    up_->setAccessibleName(up);
    down_->setAccessibleName(down);
}

void UpDown::setValue(int value) {
    value = qBound(minimum_, value, maximum_);
    if (value == value_) return;
    // Stored before the signal, so a slot that calls value() reads the new one.
    value_ = value;
    emit valueChanged(value_);
}

void UpDown::releaseArrows() {
    up_->setDown(false);
    down_->setDown(false);
}

void UpDown::resizeEvent(QResizeEvent*) {
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    // The lower arrow takes the odd pixel: a height of 17 splits into 8 and 9.
    down_->setGeometry(0, half, width(), height() - half);
}

} // namespace kb
