#include "bar/launcher_bar.h"
#include "hotkey/hotkey_watcher.h"
#include "tests/support/test_support.h"

#include <QTimer>

using kb::FakeWindowSystem;

namespace {

constexpr int kCtrl = 0x11;
constexpr int kM = 0x4D;

using Settings = QMap<QString, QString>;
using Keys = QList<int>;

} // namespace

class HotkeyWatcherTest : public QObject {
    Q_OBJECT

    // Whether the tick raised the bar: made it topmost through the window system.
    static bool raised(TestApp& t) {
        for (const FakeWindowSystem::Call& c : t.fake.windows.calls)
            if (c.op == QLatin1String("setWindowPos") && c.window == t.app().existingForm1() &&
                c.layer == FakeWindowSystem::Layer::TopMost)
                return true;
        return false;
    }

private slots:
    void combination_data() {
        QTest::addColumn<Settings>("stored");
        QTest::addColumn<Keys>("held");
        QTest::addColumn<bool>("fires");
        QTest::addColumn<Keys>("queried");

        const Settings none;
        QTest::newRow("nothing stored, Ctrl+M")
            << none << Keys{kCtrl, kM} << true << Keys{kCtrl, kM};
        QTest::newRow("nothing stored, M alone") << none << Keys{kM} << false << Keys{kCtrl, kM};
        QTest::newRow("nothing stored, Ctrl alone")
            << none << Keys{kCtrl} << false << Keys{kCtrl, kM};
        QTest::newRow("extra keys held do not matter")
            << none << Keys{kCtrl, kM, 0x10, 0x12} << true << Keys{kCtrl, kM};
        QTest::newRow("UseCtrlKey 0: the key alone")
            << Settings{{"UseCtrlKey", "0"}} << Keys{kM} << true << Keys{kM};
        QTest::newRow("UseCtrlKey 2 counts as no Ctrl")
            << Settings{{"UseCtrlKey", "2"}} << Keys{kM} << true << Keys{kM};
        QTest::newRow("UseCtrlKey not a number counts as 0")
            << Settings{{"UseCtrlKey", "yes"}} << Keys{kM} << true << Keys{kM};
        QTest::newRow("lower-case m is the keypad minus, not M")
            << Settings{{"Key", "m"}} << Keys{kCtrl, kM} << false << Keys{kCtrl, 0x6D};
        QTest::newRow("lower-case m fires with keypad minus")
            << Settings{{"Key", "m"}} << Keys{kCtrl, 0x6D} << true << Keys{kCtrl, 0x6D};
        QTest::newRow("digit 1 is the 1 key")
            << Settings{{"Key", "1"}} << Keys{kCtrl, 0x31} << true << Keys{kCtrl, 0x31};
        QTest::newRow("FunctionKey 16 is F16")
            << Settings{{"FunctionKey", "16"}} << Keys{kCtrl, kM, 127} << true
            << Keys{kCtrl, kM, 127};
        QTest::newRow("FunctionKey 16 needs F16 held")
            << Settings{{"FunctionKey", "16"}} << Keys{kCtrl, kM} << false << Keys{kCtrl, kM, 127};
        QTest::newRow("FunctionKey 17 is F17")
            << Settings{{"FunctionKey", "17"}} << Keys{kCtrl, kM, 128} << true
            << Keys{kCtrl, kM, 128};
        QTest::newRow("negative FunctionKey needs none")
            << Settings{{"FunctionKey", "-3"}} << Keys{kCtrl, kM} << true << Keys{kCtrl, kM};
        QTest::newRow("function key without a letter")
            << Settings{{"Key", ""}, {"FunctionKey", "5"}} << Keys{kCtrl, 116} << true
            << Keys{kCtrl, 116};
        QTest::newRow("function key alone, no Ctrl, no letter")
            << Settings{{"Key", ""}, {"FunctionKey", "5"}, {"UseCtrlKey", "0"}} << Keys{116} << true
            << Keys{116};
        QTest::newRow("no letter and no function key never fires")
            << Settings{{"Key", ""}} << Keys{kCtrl} << false << Keys{kCtrl};
        QTest::newRow("no letter, no function key, no Ctrl never fires")
            << Settings{{"Key", ""}, {"UseCtrlKey", "0"}} << Keys{} << false << Keys{};
    }

    void combination() {
        QFETCH(Settings, stored);
        QFETCH(Keys, held);
        QFETCH(bool, fires);
        QFETCH(Keys, queried);
        TestApp t;
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            t.set(QStringLiteral("Settings"), it.key(), it.value());
        for (int k : held)
            t.fake.keys.hold(k);
        t.app().form1();
        QTimer timer;
        kb::HotkeyTick(t.app(), &timer);
        QCOMPARE(raised(t), fires);
        QCOMPARE(t.fake.keys.queries, queried);
    }

    // Bit 0 set means the key went down since the last look: that tick does not fire; the next
    // one, with the keys still down, does.
    void pressedSinceLastQueryDoesNotCount() {
        TestApp t;
        t.fake.keys.script(kCtrl, {-32767, -32768});
        t.fake.keys.script(kM, {-32768, -32768});
        t.app().form1();
        QTimer timer;
        kb::HotkeyTick(t.app(), &timer);
        QVERIFY(!raised(t));
        kb::HotkeyTick(t.app(), &timer);
        QVERIFY(raised(t));
    }

    void raisedOnEveryTickWhileHeld() {
        TestApp t;
        t.fake.keys.hold(kCtrl);
        t.fake.keys.hold(kM);
        kb::Form1* bar = t.app().form1();
        QTimer timer;
        for (int i = 0; i < 3; ++i)
            kb::HotkeyTick(t.app(), &timer);
        int raises = 0;
        for (const FakeWindowSystem::Call& c : t.fake.windows.calls)
            raises += c.window == bar && c.layer == FakeWindowSystem::Layer::TopMost;
        QCOMPARE(raises, 3);
        // Not kept on top unless the option says so.
        QVERIFY(!t.fake.windows.isTopMost(bar));
        t.set(QStringLiteral("Settings"), QStringLiteral("FormTopMost"), QStringLiteral("1"));
        kb::HotkeyTick(t.app(), &timer);
        QVERIFY(t.fake.windows.isTopMost(bar));
    }

    void interval_data() {
        QTest::addColumn<QString>("stored"); // a null text: nothing stored
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("interval");
        QTest::newRow("nothing stored") << QString() << true << 50;
        QTest::newRow("100") << QStringLiteral("100") << true << 100;
        QTest::newRow("65535") << QStringLiteral("65535") << true << 65535;
        QTest::newRow("0 stops") << QStringLiteral("0") << false << 1;
        QTest::newRow("not a number keeps 1 ms") << QStringLiteral("fast") << true << 1;
        QTest::newRow("empty keeps 1 ms") << QStringLiteral("") << true << 1;
        QTest::newRow("over 65535 keeps 1 ms") << QStringLiteral("65536") << true << 1;
        QTest::newRow("negative keeps 1 ms") << QStringLiteral("-5") << true << 1;
    }

    void interval() {
        QFETCH(QString, stored);
        QFETCH(bool, active);
        QFETCH(int, interval);
        TestApp t;
        if (!stored.isNull())
            t.set(QStringLiteral("Settings"), QStringLiteral("CheckInterval"), stored);
        QTimer timer;
        timer.start(1);
        kb::HotkeyTick(t.app(), &timer);
        QCOMPARE(timer.isActive(), active);
        QCOMPARE(timer.interval(), interval);
    }

    // With the watcher stopped by 0 the first tick still looks at the keys.
    void zeroIntervalStillChecksOnce() {
        TestApp t;
        t.set(QStringLiteral("Settings"), QStringLiteral("CheckInterval"), QStringLiteral("0"));
        t.fake.keys.hold(kCtrl);
        t.fake.keys.hold(kM);
        t.app().form1();
        QTimer timer;
        timer.start(1);
        kb::HotkeyTick(t.app(), &timer);
        QVERIFY(raised(t));
        QVERIFY(!timer.isActive());
    }

    void isKeyHeldOnlyForExactly0x8000_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("held");
        QTest::newRow("-32768") << -32768 << true;
        QTest::newRow("-32767") << -32767 << false;
        QTest::newRow("0") << 0 << false;
        QTest::newRow("1") << 1 << false;
        QTest::newRow("-1") << -1 << false;
    }
    void isKeyHeldOnlyForExactly0x8000() {
        QFETCH(int, state);
        QFETCH(bool, held);
        TestApp t;
        t.fake.keys.script(kM, {static_cast<std::int16_t>(state)});
        QCOMPARE(kb::IsKeyHeld(t.app(), kM), held);
    }
};

QTEST_MAIN(HotkeyWatcherTest)
#include "test_hotkey_watcher.moc"
