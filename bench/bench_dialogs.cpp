// Figures for the dialogs on a full store (20 pages of 40 configured buttons):
// - the page switcher's refresh with the preview on, per page change (target < 2 ms);
// - opening the settings dialog, from its creation steps to shown (target < 50 ms).
#include "app/module1.h"
#include "bar/launcher_bar.h"
#include "base/settings_store.h"
#include "dialogs/page_switcher.h"
#include "dialogs/settings_dialog.h"
#include "full_store.h"
#include "tests/support/fake_platform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kb;

namespace {

// Takes a copy, so sorting leaves the caller's samples in order. The list must not be empty; with
// an even count the upper middle is taken, so 30 samples give the 16th smallest.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The verdict compares only the median with the target; the worst sample is printed but cannot
// turn "ok" into "OVER".
void report(const char* what, const std::vector<double>& ms, double target) {
    const double m = median(ms);
    const double worst = *std::max_element(ms.begin(), ms.end());
    std::printf("%-44s median %8.3f ms  worst %8.3f ms  (target < %g ms) %s\n", what, m, worst,
                target, m < target ? "ok" : "OVER");
}

} // namespace

int main(int argc, char** argv) {
    // Must come before QApplication is constructed, which picks its platform plugin then. A value
    // set by the caller wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    QTemporaryDir dir;
    writeFullStore(dir.filePath(QStringLiteral("Kestrelbar.conf")));
    SettingsStore store(dir.filePath(QStringLiteral("Kestrelbar.conf")));
    FakePlatform fake;
    const Platform services = fake.services();
    Module1 app(services, store);
    app.EndProgram = [] {};
    app.form1();

    {
        Form5* switcher = app.form5();
        switcher->show();
        std::vector<double> ms;
        QElapsedTimer clock;
        for (int round = 0; round < 10; ++round)
            for (int page = 1; page <= 20; ++page) {
                // Each round covers all 20 pages, starting one page further on: round 0 runs 2 to
                // 20 and then 1, round 1 starts at 3.
                const int target = (page + round) % 20 + 1;
                // Setting the value already shown would change no page and add a meaningless
                // sample.
                if (target == switcher->FSB1->value()) continue;
                clock.start();
                switcher->FSB1->setValue(target);
                ms.push_back(clock.nsecsElapsed() / 1e6);
            }
        report("page switcher refresh, preview on", ms, 2);
        switcher->close();
    }
    {
        std::vector<double> ms;
        QElapsedTimer clock;
        for (int round = 0; round < 30; ++round) {
            app.CurPage = static_cast<std::int16_t>(round % 20 + 1);
            clock.start();
            Form3* f = app.form3();
            f->show();
            // Handled before the clock is read, so events that showing the dialog queued count
            // towards its time.
            QCoreApplication::processEvents();
            ms.push_back(clock.nsecsElapsed() / 1e6);
            f->close();
            // Carries out pending deferred deletions outside the timed span; processEvents()
            // leaves them waiting while no event loop runs.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        report("settings dialog, creation to shown", ms, 50);
    }
    return 0;
}
