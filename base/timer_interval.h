#pragma once

#include <QTimer>

namespace kb {

// A timer's interval as the windows use it: 0 stops the timer, any other value runs it with
// that interval, restarting it if it was stopped. Setting the interval it already runs with
// leaves its countdown alone.
inline void SetTimerInterval(QTimer* timer, int milliseconds) {
    if (milliseconds <= 0) {
        timer->stop();
        return;
    }
    if (!timer->isActive() || timer->interval() != milliseconds) timer->start(milliseconds);
}

} // namespace kb
