// Figures for the store at its full size (20 pages x 40 buttons x 4 keys): a read as the hotkey
// watcher and the hover code do them, a Retag of the bar, one write with its sync to disk, and
// the settings dialog's OK (six keys and a Retag) beside the same on an empty store; then the
// first read of a store far larger than any the program writes, and the memory it takes.
#include "app/module1.h"
#include "bar/launcher_bar.h"
#include "base/settings_store.h"
#include "bench/bench_support.h"
#include "dialogs/settings_dialog.h"
#include "full_store.h"
#include "tests/support/fake_platform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using kb::median;

// Returns one figure per run: nanoseconds per call, averaged over a batch, which spreads the
// timer's own cost over many calls. The index passed to f starts again at 0 in every batch.
template <typename F> std::vector<double> timeEach(int runs, int batch, F&& f) {
    std::vector<double> samples;
    QElapsedTimer timer;
    for (int r = 0; r < runs; ++r) {
        timer.start();
        for (int i = 0; i < batch; ++i)
            f(i);
        samples.push_back(static_cast<double>(timer.nsecsElapsed()) / batch);
    }
    return samples;
}

// The settings dialog's OK with nothing changed, each round on a fresh dialog.
double okMedian(kb::Module1& app) {
    std::vector<double> ms;
    QElapsedTimer timer;
    for (int round = 0; round < 20; ++round) {
        kb::Form3* f = app.form3();
        // Showing the dialog and handling its first events stay outside the clock, so only the
        // click handler is timed.
        f->show();
        QCoreApplication::processEvents();
        timer.start();
        f->Command4_Click();
        ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        // Delivers pending deletions now, as no event loop runs between the rounds to do it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return median(ms);
}

// Resident bytes of this process, where the system tells (-1 elsewhere).
long long residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return -1;
    return statm.readAll().split(' ').value(1).toLongLong() * 4096;
}

// A store far beyond what the program writes, 10 MB of a million short lines: how long a first
// read takes and what keeping it costs.
void hugeStore() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Kestrelbar.conf"));
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly)) return;
        QByteArray text = "[Settings]\n";
        for (int n = 0; n < 1000000; ++n)
            text += "K" + QByteArray::number(1000000 + n) + "=v\n";
        f.write(text);
    }
    const long long before = residentBytes();
    QElapsedTimer timer;
    timer.start();
    kb::SettingsStore store(file);
    store.read(QStringLiteral("Settings"), QStringLiteral("K1500000"));
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const long long cost = residentBytes() - before;
    std::printf("store of 10 MB, 1,000,000 lines:     first read %.0f ms, kept in %.1f MB "
                "(%.1f times the file)\n",
                ms, static_cast<double>(cost) / 1e6,
                static_cast<double>(cost) / static_cast<double>(QFileInfo(file).size()));
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir dir;
    writeFullStore(dir.filePath(QStringLiteral("Kestrelbar.conf")));
    kb::SettingsStore store(dir.filePath(QStringLiteral("Kestrelbar.conf")));
    store.write(QStringLiteral("Settings"), QStringLiteral("UseCtrlKey"), QStringLiteral("1"));

    kb::FakePlatform fake;
    const kb::Platform services = fake.services();
    kb::Module1 app(services, store);

    const QStringList keys = {QStringLiteral("UseCtrlKey"), QStringLiteral("Key"),
                              QStringLiteral("FunctionKey"), QStringLiteral("CheckInterval")};
    const auto reads = timeEach(
        200, 1000, [&](int i) { app.ReadSetting(QStringLiteral("Settings"), keys[i % 4], 0); });
    const auto hover = timeEach(200, 1000, [&](int i) {
        app.ReadSetting(QStringLiteral("Page7"),
                        QStringLiteral("AppName") + QString::number(i % 40 + 1));
    });
    kb::Form1* bar = app.form1();
    const auto retag = timeEach(200, 10, [&](int i) {
        app.CurPage = static_cast<std::int16_t>(i % 20 + 1);
        bar->Retag();
    });
    const auto writes = timeEach(30, 1, [&](int i) {
        app.WriteSetting(QStringLiteral("Page3"), QStringLiteral("Comment5"), QString::number(i));
    });

    app.EndProgram = [] {};
    const double okFull = okMedian(app);
    QTemporaryDir emptyDir;
    kb::SettingsStore emptyStore(emptyDir.filePath(QStringLiteral("Kestrelbar.conf")));
    kb::Module1 emptyApp(services, emptyStore);
    emptyApp.EndProgram = [] {};
    emptyApp.form1();
    const double okEmpty = okMedian(emptyApp);

    std::printf("store: %lld bytes, 3200 button keys\n",
                static_cast<long long>(QFileInfo(store.location()).size()));
    std::printf("ReadSetting (Settings, hotkey keys): median %.2f us (target < 2 us)\n",
                median(reads) / 1000);
    std::printf("ReadSetting (page key, hover):       median %.2f us\n", median(hover) / 1000);
    std::printf("Retag (40 colours, names and paths): median %.3f ms (target < 0.5 ms)\n",
                median(retag) / 1e6);
    std::printf("WriteSetting with sync to disk:      median %.2f ms\n", median(writes) / 1e6);
    std::printf("settings dialog OK, full store:     median %.2f ms (target <= 30 ms; empty "
                "store %.2f ms)\n",
                okFull, okEmpty);
    hugeStore();
    return 0;
}
