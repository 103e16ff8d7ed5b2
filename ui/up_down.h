#pragma once

#include <QWidget>

class QToolButton;

namespace kb {

// A pair of vertical arrows holding a value, with no text box of its own: the up arrow adds
// one, the down arrow takes one away. The value stops at the ends of its range rather than
// wrapping round, so holding an arrow down never jumps from the last button to the first.
class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(int minimum, int maximum, QWidget* parent = nullptr);
    int value() const { return value_; }
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    // Clamped into the range; a value equal to the current one changes nothing.
    void setValue(int value);
    void stepUp() { setValue(value_ + 1); }
    void stepDown() { setValue(value_ - 1); }
    // Lets go of a held arrow and ends its auto-repeat, as if the mouse button had come up.
    // For a handler that opens a modal window: the release goes to that window, so the arrow
    // would otherwise go on repeating under it.
    void releaseArrows();
    // What assistive tools call the two arrows.
    void setArrowNames(const QString& up, const QString& down);

signals:
    void valueChanged(int value);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* up_;
    QToolButton* down_;
    int minimum_;
    int maximum_;
    int value_;
};

} // namespace kb
