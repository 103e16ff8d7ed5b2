#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace kb {

// The pointer moving onto a widget, as hovering delivers it.
inline void moveOver(QWidget* w) {
    QMouseEvent ev(QEvent::MouseMove, QPointF(3, 3), QPointF(w->mapToGlobal(QPoint(3, 3))),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}

} // namespace kb
