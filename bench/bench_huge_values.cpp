// Figures for stored values far larger than anybody types: a button whose name, path and
// comment are each one unbroken word of 64 KiB, 256 KiB and 1 MiB. Hovering the button (the tip
// filled, laid out and painted) and opening the settings dialog on it must each stay under
// 100 ms, so that no store, however it was made, freezes a window.
#include "app/module1.h"
#include "bar/launcher_bar.h"
#include "bar/tip_window.h"
#include "base/settings_store.h"
#include "bench/bench_support.h"
#include "dialogs/settings_dialog.h"
#include "tests/support/fake_platform.h"
#include "ui/colour_button.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace kb;

namespace {

void measure(const QString& what, int runs, double target, const std::function<void()>& step) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        step();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    const double worst = ms.back();
    std::printf("%-56s median %9.2f ms  worst %9.2f ms  (target < %g ms) %s\n", qPrintable(what),
                ms[ms.size() / 2], worst, target, worst < target ? "ok" : "OVER");
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QList<int> sizes{64, 256, 1024};
    if (argc > 2) sizes = {atoi(argv[2])};
    for (const int kib : sizes) {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath(QStringLiteral("Kestrelbar.conf")));
        const QString word(kib * 1024, QLatin1Char('x'));
        store.write(QStringLiteral("Page1"), QStringLiteral("AppName1"), word);
        store.write(QStringLiteral("Page1"), QStringLiteral("AppPath1"),
                    QStringLiteral("/") + word);
        store.write(QStringLiteral("Page1"), QStringLiteral("Comment1"), word);
        FakePlatform fake;
        const Platform services = fake.services();
        Module1 app(services, store);
        app.EndProgram = [] {};
        Form1* bar = app.form1();
        bar->show();
        QCoreApplication::processEvents();
        const QString size = QStringLiteral("%1 KiB").arg(kib);
        measure(QStringLiteral("hover, tip shown and painted, %1 words").arg(size), runs, 100, [&] {
            if (frmTTP* tip = app.existingTip()) tip->hide();
            bar->TipShown = 0;
            moveOver(bar->Mainbtn[0]);
            QCoreApplication::processEvents();
            if (frmTTP* tip = app.existingTip()) tip->repaint();
        });
        measure(QStringLiteral("settings dialog shown and painted, %1 words").arg(size), runs, 100,
                [&] {
                    Form3* f = app.form3();
                    f->show();
                    QCoreApplication::processEvents();
                    f->repaint();
                    f->close();
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                });
    }
    return 0;
}
