// What a launch costs the bar itself, from the call to its return (the program then runs on
// its own): the starter the bar uses against QProcess::startDetached, each starting /bin/true
// the same number of times, interleaved, in a process holding a full Qt Widgets application.
#include "platform/linux/detached_start_linux.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QWidget window;
    window.show();
    QCoreApplication::processEvents();
    std::vector<double> ours, qprocess;
    QString error;
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer clock;
        clock.start();
        if (!kb::startDetachedProgram({QStringLiteral("/bin/true"), {}, QStringLiteral("/"), {}},
                                      &error)) {
            std::fprintf(stderr, "cannot start /bin/true: %s\n", qPrintable(error));
            return 1;
        }
        ours.push_back(clock.nsecsElapsed() / 1e6);
        clock.start();
        QProcess::startDetached(QStringLiteral("/bin/true"), {}, QStringLiteral("/"));
        qprocess.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::printf("launch, call to return: median %.3f ms; QProcess::startDetached %.3f ms\n",
                median(ours), median(qprocess));
    return 0;
}
