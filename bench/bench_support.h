#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace kb {

// The pointer moving onto a widget, as hovering delivers it.
inline void moveOver(QWidget* w) {
    QMouseEvent ev(QEvent::MouseMove, QPointF(3, 3), QPointF(w->mapToGlobal(QPoint(3, 3))),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The time of each of `runs` runs of `step`, in milliseconds.
inline std::vector<double> timeRuns(int runs, const std::function<void()>& step) {
    std::vector<double> ms;
    ms.reserve(runs);
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        step();
        ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    return ms;
}

// Times `step` `runs` times and prints the median and the worst beside the target (none when
// the target is 0); returns the median.
inline double measure(const char* what, int runs, double target,
                      const std::function<void()>& step) {
    const std::vector<double> ms = timeRuns(runs, step);
    const double m = median(ms);
    std::printf("%-58s median %8.3f ms  worst %8.3f ms", what, m,
                *std::max_element(ms.begin(), ms.end()));
    if (target > 0) std::printf("  (target <= %g ms) %s", target, m <= target ? "ok" : "OVER");
    std::printf("\n");
    return m;
}

} // namespace kb
