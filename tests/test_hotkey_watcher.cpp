#include "bar/launcher_bar.h"
#include "hotkey/hotkey_watcher.h"
#include "tests/support/test_support.h"

#include <QTimer>
#include <memory>

using kb::FakeWindowSystem;

namespace {

constexpr int kCtrl = 0x11;
constexpr int kM = 0x4D;

using Settings = QMap<QString, QString>;
using Keys = QList<int>;

} // namespace

class HotkeyWatcherTest : public QObject {
    Q_OBJECT

    // How often the bar was raised: made topmost through the window system.
    static int raises(TestApp& t) {
        int n = 0;
        for (const FakeWindowSystem::Call& c : t.fake.windows.calls)
            n += c.op == QLatin1String("setWindowPos") && c.window == t.app().existingForm1() &&
                 c.layer == FakeWindowSystem::Layer::TopMost;
        return n;
    }
    static bool raised(TestApp& t) { return raises(t) > 0; }

    // The watcher on a timer of its own, as the start-up window runs it, over a key source
    // that hears presses. The interval is long, so that only a wake-up can explain a tick.
    struct Watched {
        TestApp t;
        QTimer timer;
        std::unique_ptr<kb::HotkeyWatcher> watcher;
        explicit Watched(const QString& interval = QStringLiteral("60000")) {
            t.fake.keys.hears = true;
            t.set(QStringLiteral("Settings"), QStringLiteral("CheckInterval"), interval);
            t.app().form1();
            watcher = std::make_unique<kb::HotkeyWatcher>(t.app(), &timer);
            QObject::connect(&timer, &QTimer::timeout, [this] { watcher->timerTick(); });
            timer.start(1);
        }
        // Lets the first tick run; with nothing held the watcher then sleeps.
        bool asleep() {
            return QTest::qWaitFor([this] { return watcher->sleeping(); }, 1000) &&
                   !timer.isActive();
        }
    };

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

    // A key going down wakes the sleeping watcher at once: the tick that sees M pressed does
    // not fire, the one right after it does, long before the interval would have come.
    void pressWakesAndTheNextQueryFires() {
        Watched w;
        w.t.fake.keys.hold(kCtrl);
        QVERIFY(w.asleep()); // Ctrl alone cannot complete the combination
        w.t.fake.keys.queries.clear();
        w.t.fake.keys.script(kM, {-32767});
        w.t.fake.keys.press(kM);
        QTRY_VERIFY_WITH_TIMEOUT(raised(w.t), 2000);
        QCOMPARE(w.t.fake.keys.queries, (Keys{kCtrl, kM, kCtrl, kM}));
        QCOMPARE(raises(w.t), 1); // the second tick only
        // Still held: back at the stored interval, not asleep.
        QVERIFY(!w.watcher->sleeping());
        QCOMPARE(w.timer.interval(), 60000);
    }

    // Awake while the combination is held, a press that comes again between two ticks is
    // answered at once too, not at the next interval.
    void pressWhileAwakeIsAnsweredAtOnce() {
        Watched w;
        w.t.fake.keys.hold(kCtrl);
        w.t.fake.keys.hold(kM);
        QTRY_VERIFY_WITH_TIMEOUT(raised(w.t), 2000); // the first tick
        QVERIFY(!w.watcher->sleeping());
        w.t.fake.keys.script(kM, {-32767}); // let go and pressed again before a tick
        w.t.fake.keys.press(kM);
        QTRY_COMPARE_WITH_TIMEOUT(raises(w.t), 2, 2000);
    }

    // Asleep, no tick runs; a press of any key wakes one tick, which reads the store afresh.
    void sleepingTicksNothingAndAWakeReadsTheStore() {
        Watched w;
        QVERIFY(w.asleep());
        w.t.fake.keys.queries.clear();
        QTest::qWait(30);
        QVERIFY(w.t.fake.keys.queries.isEmpty());
        // Changed while asleep: K alone is the combination now.
        w.t.set(QStringLiteral("Settings"), QStringLiteral("UseCtrlKey"), QStringLiteral("0"));
        w.t.set(QStringLiteral("Settings"), QStringLiteral("Key"), QStringLiteral("K"));
        w.t.fake.keys.script(0x4B, {-32767});
        w.t.fake.keys.press(0x4B);
        QTRY_VERIFY_WITH_TIMEOUT(raised(w.t), 2000);
        QCOMPARE(w.t.fake.keys.queries, (Keys{0x4B, 0x4B}));
        // Let go: the next tick sees it and the watcher sleeps again.
        w.t.fake.keys.hold(0x4B, false);
        w.watcher->timerTick();
        QVERIFY(w.watcher->sleeping());
        QVERIFY(!w.timer.isActive());
    }

    // While the combination stays down the ticks keep coming at the interval, each one raising.
    void holdingKeepsRaisingThenSleeps() {
        Watched w(QStringLiteral("5"));
        w.t.fake.keys.hold(kCtrl);
        w.t.fake.keys.hold(kM);
        QTRY_VERIFY_WITH_TIMEOUT(raises(w.t) >= 3, 2000);
        QVERIFY(!w.watcher->sleeping());
        w.t.fake.keys.hold(kM, false);
        QVERIFY(w.asleep());
        const int before = raises(w.t);
        QTest::qWait(30);
        QCOMPARE(raises(w.t), before);
    }

    // 0 switches the hotkey off, whether the store says so at a tick or the dialog sets it
    // while the watcher sleeps: no key wakes it then, and a new interval switches it on.
    void zeroIsOffEvenForAWakeUp_data() {
        QTest::addColumn<bool>("fromDialog");
        QTest::newRow("stored 0") << false;
        QTest::newRow("dialog sets 0 while asleep") << true;
    }
    void zeroIsOffEvenForAWakeUp() {
        QFETCH(bool, fromDialog);
        Watched w(fromDialog ? QStringLiteral("60000") : QStringLiteral("0"));
        if (fromDialog) {
            QVERIFY(w.asleep());
            w.t.set(QStringLiteral("Settings"), QStringLiteral("CheckInterval"),
                    QStringLiteral("0"));
            w.watcher->setInterval(0);
        } else {
            QTRY_VERIFY(!w.t.fake.keys.queries.isEmpty()); // the one check at start
            QVERIFY(!w.timer.isActive());
        }
        QVERIFY(!w.watcher->sleeping());
        w.t.fake.keys.queries.clear();
        w.t.fake.keys.hold(kCtrl);
        w.t.fake.keys.press(kM);
        QTest::qWait(30);
        QVERIFY(w.t.fake.keys.queries.isEmpty());
        QVERIFY(!raised(w.t));
        w.watcher->setInterval(200);
        QVERIFY(w.timer.isActive());
        QCOMPARE(w.timer.interval(), 200);
    }

    // A source that cannot hear presses is polled at the interval, as always.
    void aDeafSourceIsPolled() {
        TestApp t;
        t.set(QStringLiteral("Settings"), QStringLiteral("CheckInterval"), QStringLiteral("5"));
        QTimer timer;
        kb::HotkeyWatcher watcher(t.app(), &timer);
        QObject::connect(&timer, &QTimer::timeout, [&] { watcher.timerTick(); });
        timer.start(1);
        QTRY_VERIFY(t.fake.keys.queries.size() >= 6); // three ticks with nothing held
        QVERIFY(!watcher.sleeping());
        QVERIFY(timer.isActive());
        QCOMPARE(timer.interval(), 5);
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
