// SetTopMost and BringToFront against the fake window manager, and what ShellOpen hands on.
#include "bar/launcher_bar.h"
#include "tests/support/test_support.h"

#include <QDir>

using namespace kb;
using Layer = WindowSystem::Layer;

// Runs the application object against a fake window manager and a fake shell, then compares the
// calls those recorded with what was asked for. Each data row gets a fresh TestApp, so stored
// settings and recorded calls never carry over. The window tests write settings first, then fetch
// the bar, act on it, and read back layer, rectangle and stacking order.
class TestShellServices : public QObject {
    Q_OBJECT
    std::unique_ptr<TestApp> t;
    std::unique_ptr<QWidget> ordinary, onTop;

    // Two other windows: an ordinary one in front and an always-on-top one.
    void stackOthers() {
        ordinary = std::make_unique<QWidget>();
        onTop = std::make_unique<QWidget>();
        // Placed first yet expected to stay in front of the ordinary window placed after it: the
        // layer outranks the order of calls.
        t->fake.windows.setWindowPos(onTop.get(), Layer::TopMost, {});
        t->fake.windows.setWindowPos(ordinary.get(), Layer::NoTopMost, {});
        // Forget the setup calls, so that bringToFront() counts only what comes later.
        t->fake.windows.calls.clear();
    }

private slots:
    void init() { t = std::make_unique<TestApp>(); }
    void cleanup() {
        // The fake inside the TestApp was handed raw pointers to these windows, so they go while
        // it still exists. In tests that never stacked them the pointers are null and reset() does
        // nothing.
        ordinary.reset();
        onTop.reset();
        t.reset();
    }

    void setTopMost_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("called");
        QTest::addColumn<bool>("topMost");
        QTest::newRow("1 puts on top") << 1 << true << true;
        QTest::newRow("0 takes off") << 0 << true << false;
        QTest::newRow("2 does nothing") << 2 << false << false;
        QTest::newRow("-1 does nothing") << -1 << false << false;
        QTest::newRow("-2 does nothing") << -2 << false << false;
    }
    void setTopMost() {
        QFETCH(int, mode);
        QFETCH(bool, called);
        QFETCH(bool, topMost);
        // Fifteen stored units make one pixel: 1500 and 450 must come back as x 100 and y 30 in
        // the rectangle checked below.
        t->set("Settings", QString::fromUtf8("窓X"), "1500");
        t->set("Settings", QString::fromUtf8("窓Y"), "450");
        Form1* bar = t->app().form1();
        t->app().SetTopMost(bar, std::int16_t(mode));
        QCOMPARE(t->fake.windows.calls.size(), called ? 1 : 0);
        // A mode that acts also shows the bar; one that is ignored leaves it hidden.
        QCOMPARE(bar->isVisible(), called);
        // With no recorded call, first() below would read from an empty list.
        if (!called) return;
        const FakeWindowSystem::Call& c = t->fake.windows.calls.first();
        QCOMPARE(c.op, QStringLiteral("setWindowPos"));
        QCOMPARE(c.layer, topMost ? Layer::TopMost : Layer::NoTopMost);
        QCOMPARE(c.rect, QRect(100, 30, 400, 20)); // in place, same size
        QCOMPARE(t->fake.windows.isTopMost(bar), topMost);
    }

    // Passes by returning without a crash; nothing else is checked.
    void setTopMostOnNoWindowIsHarmless() { t->app().SetTopMost(nullptr, 1); }

    void bringToFront_data() {
        QTest::addColumn<QString>("stored"); // "<missing>": no key
        QTest::addColumn<bool>("alreadyOnTop");
        QTest::addColumn<bool>("staysOnTop");
        QTest::newRow("missing") << "<missing>" << false << false;
        QTest::newRow("0") << "0" << false << false;
        QTest::newRow("1") << "1" << false << true;
        QTest::newRow("2 is not 0") << "2" << false << true;
        // Would turn into 0 if the text were cut to a whole number before the comparison.
        QTest::newRow("0.5 is not 0") << "0.5" << false << true;
        QTest::newRow("not a number") << "abc" << false << false;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("1 with blanks") << " 1 " << false << true;
        QTest::newRow("on top, 0 takes it off") << "0" << true << false;
        QTest::newRow("on top, 1 keeps it") << "1" << true << true;
    }
    void bringToFront() {
        QFETCH(QString, stored);
        QFETCH(bool, alreadyOnTop);
        QFETCH(bool, staysOnTop);
        // A missing key and an empty value are separate rows, so the marker must not be stored.
        if (stored != "<missing>") t->set("Settings", "FormTopMost", stored);
        Form1* bar = t->app().form1();
        stackOthers();
        if (alreadyOnTop)
            t->fake.windows.setWindowPos(bar, Layer::TopMost, {});
        else
            QVERIFY(!bar->isVisible());

        t->app().BringToFront(bar);

        QVERIFY(bar->isVisible());
        QCOMPARE(t->fake.windows.isTopMost(bar), staysOnTop);
        // Listed from back to front, so last() is the topmost window.
        const QList<QWidget*> order = t->fake.windows.stacking();
        if (staysOnTop) {
            QCOMPARE(order.last(), bar); // above everything
        } else {
            // In front of every ordinary window, below the always-on-top one.
            QCOMPARE(order, (QList<QWidget*>{ordinary.get(), bar, onTop.get()}));
        }
        // First always on top, then out again unless the option keeps it there.
        QList<Layer> layers;
        for (const FakeWindowSystem::Call& c : t->fake.windows.calls)
            if (c.window == bar && c.op == "setWindowPos") layers.append(c.layer);
        // Drops the call this test made itself to put the bar on top; it came after stackOthers()
        // had cleared the list.
        if (alreadyOnTop) layers.removeFirst();
        QCOMPARE(layers.first(), Layer::TopMost);
        // One call when the bar stays on top, two when it is taken out again; the isTopMost()
        // check above covers where the second one leaves it.
        QCOMPARE(layers.size(), staysOnTop ? 1 : 2);
    }

    void shellOpenPassesTheCurrentDirectoryOfThatMoment() {
        QWidget owner;
        QTemporaryDir a, b;
        const QString before = QDir::currentPath();
        QDir::setCurrent(a.path());
        t->app().ShellOpen("run.sh", &owner);
        QDir::setCurrent(b.path());
        t->app().ShellOpen("https://example.org/", &owner);
        // Restored before the first comparison, since a failing QCOMPARE returns at once and would
        // leave later tests in a deleted temporary directory.
        QDir::setCurrent(before);
        const QList<FakeShell::Call>& calls = t->fake.shell.calls;
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls[0].file, QStringLiteral("run.sh"));
        QCOMPARE(calls[0].verb, QStringLiteral("open"));
        QCOMPARE(calls[0].owner.data(), &owner);
        // Canonical on both sides, because the temporary path may run through a symbolic link.
        QCOMPARE(QDir(calls[0].directory).canonicalPath(), QDir(a.path()).canonicalPath());
        QCOMPARE(QDir(calls[1].directory).canonicalPath(), QDir(b.path()).canonicalPath());
    }
};

QTEST_MAIN(TestShellServices)
#include "test_shell_services.moc"
