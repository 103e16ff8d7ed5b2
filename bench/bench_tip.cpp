// Figures for the tip window, with the real file system behind it:
// - the first movement onto a configured button: store reads, date, icon, fill, show
//   (target < 15 ms, so the tip follows the pointer without a visible lag);
// - a further movement on the same button, which only reads the name (target < 0.1 ms);
// - icon extraction from a 64 MiB program whose resources lie at its end, and from a 64 MiB
//   document (targets < 5 ms and < 0.5 ms: the reading stays bounded whatever the file's size).
#include "app/module1.h"
#include "bar/launcher_bar.h"
#include "base/settings_store.h"
#include "bench/bench_support.h"
#include "platform/qt/file_facts_qt.h"
#include "tests/support/fake_platform.h"
#include "ui/colour_button.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace kb;

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    QTemporaryDir dir;
    const QString exe = QFINDTESTDATA("../tests/data/icons/tiny.exe");
    QFile fixture(exe);
    if (!fixture.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "missing %s\n", qPrintable(exe));
        return 1;
    }
    const QByteArray tiny = fixture.readAll();

    // A sparse 64 MiB program: headers first, its resource section moved to the end.
    const qint64 far = qint64(64) << 20;
    QByteArray head = tiny.first(0x200);
    for (int i = 0; i < 4; ++i)
        head[0x138 + 20 + i] = char((far >> (8 * i)) & 0xFF);
    const QString bigExe = dir.filePath("big.exe");
    QFile big(bigExe);
    big.open(QIODevice::WriteOnly);
    big.write(head);
    big.seek(far);
    big.write(tiny.sliced(0x200));
    big.close();
    const QString bigDoc = dir.filePath("big.txt");
    QFile doc(bigDoc);
    doc.open(QIODevice::WriteOnly);
    doc.resize(far);
    doc.close();

    SettingsStore store(dir.filePath(QStringLiteral("Kestrelbar.conf")));
    store.write(QStringLiteral("Page1"), QStringLiteral("AppName1"), QStringLiteral("プログラム"));
    store.write(QStringLiteral("Page1"), QStringLiteral("AppPath1"), exe);
    store.write(QStringLiteral("Page1"), QStringLiteral("Comment1"),
                QStringLiteral("説明\r\n二行目"));
    FakePlatform fake;
    QtFileFacts files;
    Platform services = fake.services();
    services.files = &files;
    Module1 app(services, store);
    Form1* bar = app.form1();

    measure("first movement onto a configured button", 200, 15, [&] {
        bar->TipShown = 0;
        moveOver(bar->Mainbtn[0]);
    });
    measure("further movement on the same button", 2000, 0.1, [&] { moveOver(bar->Mainbtn[0]); });
    QImage icon;
    measure("icon of a 64 MiB program, resources at its end", 200, 5,
            [&] { icon = files.extractIcon(bigExe); });
    if (icon.isNull()) std::printf("  (no icon found in the large program)\n");
    measure("icon of a 64 MiB document", 200, 0.5, [&] { files.extractIcon(bigDoc); });
    return 0;
}
