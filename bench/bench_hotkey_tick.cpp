// The cost of one hotkey tick with nothing held: four settings reads from a real store file and
// the key-state queries (fake here, so the figure is the program's own share).
#include "app/module1.h"
#include "bar/launcher_bar.h"
#include "base/settings_store.h"
#include "hotkey/hotkey_watcher.h"
#include "tests/support/fake_platform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    QTemporaryDir dir;
    kb::FakePlatform fake;
    const kb::Platform services = fake.services();
    kb::SettingsStore store(dir.filePath(QStringLiteral("Kestrelbar.conf")));
    store.write(QStringLiteral("Settings"), QStringLiteral("CheckInterval"), QStringLiteral("50"));
    kb::Module1 app(services, store);
    app.form1();
    QTimer timer;
    timer.start(50);
    const int ticks = 20000;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < ticks; ++i) {
        fake.keys.queries.clear();
        kb::HotkeyTick(app, &timer);
    }
    const double perTick = double(clock.nsecsElapsed()) / ticks / 1000.0;
    std::printf("hotkey tick: %.1f us each; at 20 ticks a second %.3f %% of one core\n", perTick,
                perTick * 20 / 1e6 * 100);
    return 0;
}
