// Figures for type to find on the store at its full size (800 configured buttons):
// - the search itself, every name read from the store and compared (target <= 5 ms): a text
//   no name holds, one every name holds, and kana typed in another form than stored;
// - a keystroke to the match shown: F3 to the next match, on another page each time (the page
//   turned and recoloured, the keyboard moved, the tip filled, shown and drawn), beside the
//   first movement onto a button that opens its tip, measured the same way.
#include "app/module1.h"
#include "bar/launcher_bar.h"
#include "base/button_search.h"
#include "base/settings_store.h"
#include "bench/bench_support.h"
#include "full_store.h"
#include "platform/qt/file_facts_qt.h"
#include "tests/support/fake_platform.h"
#include "ui/colour_button.h"

#include <QApplication>
#include <QElapsedTimer>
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
    const QString file = dir.filePath(QStringLiteral("Kestrelbar.conf"));
    writeFullStore(file);
    SettingsStore store(file);

    qsizetype found = 0;
    measure("search, a text no name holds (800 names)", 200, 5, [&] {
        found += findButtons(store, QStringLiteral("zzz"), {1, 0}).size();
    });
    measure("search, a text every name holds", 200, 5, [&] {
        found += findButtons(store, QStringLiteral("よく使う"), {7, 12}).size();
    });
    measure("search, half-width kana for the last button", 200, 5, [&] {
        found += findButtons(store, QStringLiteral("ｱﾌﾟﾘｹｰｼｮﾝ 20-40"), {1, 0}).size();
    });

    FakePlatform fake;
    QtFileFacts files;
    Platform services = fake.services();
    services.files = &files;
    Module1 app(services, store);
    Form1* bar = app.form1();
    bar->show();
    app.BringToFront(bar);
    QCoreApplication::processEvents();
    // Button 40 of every page, and no other, holds "-40": each F3 turns the page.
    QTest::keyClicks(bar->focusWidget(), QStringLiteral("-40"));
    QCoreApplication::processEvents();
    int turns = 0;
    const double step = measure("F3 to the match on the next page, tip drawn", 200, 0, [&] {
        const int before = app.CurPage;
        QTest::keyClick(bar->focusWidget(), Qt::Key_F3);
        QCoreApplication::processEvents();
        turns += app.CurPage != before;
    });
    if (turns != 200) std::printf("  (F3 turned the page %d times in 200)\n", turns);
    QTest::keyClick(bar->focusWidget(), Qt::Key_Escape);
    int i = 0;
    const double hover = measure("first movement onto a button, tip drawn", 200, 0, [&] {
        bar->TipShown = 0;
        moveOver(bar->Mainbtn[i++ % Form1::kButtons]);
        QCoreApplication::processEvents();
    });
    std::printf("keystroke to the match shown against a hover's tip: %.3f ms against %.3f ms\n",
                step, hover);
    return found > 0 ? 0 : 1;
}
