/*
 * Catches arrow key presses on a scroll bar before the bar handles them and turns them into single
 * steps.
 */
#include "ui/scroll_bar_keys.h"

#include <QKeyEvent>
#include <QScrollBar>

namespace kb {

namespace {

class ArrowKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        // The cast holds because arrowsFollowThumb, where the filter is made, installs it on a
        // QScrollBar.
        auto* bar = static_cast<QScrollBar*>(watched);
        switch (key->key()) {
        case Qt::Key_Right:
        case Qt::Key_Down:
            // Returning true afterwards keeps the bar from also acting on the key in its own way.
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            return true;
        case Qt::Key_Left:
        case Qt::Key_Up:
            bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
            return true;
        default:
            return false;
        }
    }
};

} // namespace

void arrowsFollowThumb(QScrollBar* bar) {
    // As the filter's parent, the bar deletes it when it goes.
    bar->installEventFilter(new ArrowKeys(bar));
}

} // namespace kb
