// The hotkey where the desktop watches the keys: the stored combination as keys, those keys in
// the portal's notation and session token, and the start-up binding that raises the bar.
#include "app/startup_window.h"
#include "bar/launcher_bar.h"
#include "hotkey/desktop_shortcut.h"
#include "platform/linux/portal_shortcut_list_linux.h"
#include "platform/linux/portal_trigger_linux.h"
#include "tests/support/test_support.h"

using namespace kb;

// Checks the hotkey on its way from the settings store to the desktop, one stage per test. Stored
// text becomes a list of key codes, a list of codes becomes a portal trigger and a session token,
// and the desktop's list of shortcuts decides whether a bind request is needed. The last test runs
// start-up against the fakes in TestApp and follows one activation to the window calls it causes.
// The stages share no state: each data row builds its own input, and the tests that need an
// application create a new TestApp.
class DesktopShortcutTest : public QObject {
    Q_OBJECT
private slots:
    // Hand-edited stores read as the key watcher reads them.
    void storedCombination_data() {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("ctrl");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("function");
        QTest::addColumn<QList<int>>("keys");
        auto row = [](const char* name, bool stored, const char* ctrl, const char* key,
                      const char* function, QList<int> keys) {
            QTest::newRow(name) << stored << QString::fromUtf8(ctrl) << QString::fromUtf8(key)
                                << QString::fromUtf8(function) << keys;
        };
        // With no settings written the result is Ctrl+M: 0x11 is the virtual key code for Ctrl,
        // and a letter's code is its capital in ASCII.
        row("nothing stored", false, "", "", "", {0x11, 'M'});
        row("Ctrl needs exactly 1", true, "2", "Q", "0", {'Q'});
        // The character's code is taken without changing its case, so "m" gives 0x6D, which as a
        // virtual key is the keypad minus and not the M key.
        row("lower case is another code", true, "1", "m", "0", {0x11, 0x6D});
        // Function keys count up from F1 at 0x70, so "5" gives 0x74.
        row("function key alone", true, "0", "", "5", {0x74});
        // Ctrl is dropped too when no other key is left, so the list is empty and not {0x11}.
        row("no key, no function key", true, "1", "", "0", {});
        row("unreadable function key", true, "1", "A", "x", {0x11, 'A'});
    }
    void storedCombination() {
        QFETCH(bool, stored);
        QFETCH(QString, ctrl);
        QFETCH(QString, key);
        QFETCH(QString, function);
        QFETCH(QList<int>, keys);
        TestApp t;
        const QString s = QStringLiteral("Settings");
        // The settings stay absent in the "nothing stored" row, because writing empty strings
        // would test blank values instead of the defaults.
        if (stored) {
            t.set(s, QStringLiteral("UseCtrlKey"), ctrl);
            t.set(s, QStringLiteral("Key"), key);
            t.set(s, QStringLiteral("FunctionKey"), function);
        }
        QCOMPARE(HotkeyKeys(t.app()), keys);
    }

    void portalNotation_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("token");
        // The letter is lower case in the trigger, and the token is a fixed prefix plus the
        // trigger with "+" turned into "_".
        QTest::newRow("Ctrl+M") << QList<int>{0x11, 'M'} << "CTRL+m"
                                << "kestrelbar_CTRL_m";
        QTest::newRow("F16 alone") << QList<int>{0x7F} << "F16"
                                   << "kestrelbar_F16";
        QTest::newRow("digit") << QList<int>{0x11, '7'} << "CTRL+7"
                               << "kestrelbar_CTRL_7";
        QTest::newRow("keypad minus") << QList<int>{0x11, 0x6D} << "CTRL+KP_Subtract"
                                      << "kestrelbar_CTRL_KP_Subtract";
        QTest::newRow("keypad digit") << QList<int>{0x63} << "KP_3"
                                      << "kestrelbar_KP_3";
        // No single trigger: the desktop lets its user choose.
        QTest::newRow("letter and function key") << QList<int>{0x11, 'M', 0x74} << ""
                                                 << "kestrelbar";
        QTest::newRow("Ctrl alone") << QList<int>{0x11} << ""
                                    << "kestrelbar";
        QTest::newRow("nothing") << QList<int>{} << ""
                                 << "kestrelbar";
        QTest::newRow("unreadable letter") << QList<int>{0x11, 0} << ""
                                           << "kestrelbar";
        // -32448 is 0x8140 read as a signed 16-bit number. Codes can therefore be negative, and
        // such a code must give an empty trigger and the bare token.
        QTest::newRow("double-byte character") << QList<int>{-32448} << ""
                                               << "kestrelbar";
        // One key without a notation empties the whole trigger; a partial "CTRL+" must not come
        // out.
        QTest::newRow("punctuation code") << QList<int>{0x11, 0xBA} << ""
                                          << "kestrelbar";
    }
    void portalNotation() {
        QFETCH(QList<int>, keys);
        QFETCH(QString, trigger);
        QFETCH(QString, token);
        QCOMPARE(portalTrigger(keys), trigger);
        QCOMPARE(portalSessionToken(keys), token);
    }

    // What the desktop lists after the session is made decides whether it is asked to bind
    // (which opens its settings): only a shortcut it lacks, or holds under another text.
    void bindOnlyWhatIsNotListed_data() {
        QTest::addColumn<QList<PortalShortcutEntry>>("listed");
        QTest::addColumn<bool>("bind");
        auto entry = [](const char* id, const char* description, const char* keys) {
            PortalShortcutEntry e{QString::fromUtf8(id), {}};
            e.properties.insert(QStringLiteral("description"), QString::fromUtf8(description));
            e.properties.insert(QStringLiteral("trigger_description"), QString::fromUtf8(keys));
            return e;
        };
        QTest::newRow("first start: nothing listed") << QList<PortalShortcutEntry>{} << true;
        QTest::newRow("listed as asked")
            << QList{entry("show-bar", "Show the bar", "Ctrl+M")} << false;
        QTest::newRow("user gave it other keys")
            << QList{entry("show-bar", "Show the bar", "Meta+B")} << false;
        // An empty key text still counts as listed, so the user's removal stands and no new
        // request is made.
        QTest::newRow("user took its keys away")
            << QList{entry("show-bar", "Show the bar", "")} << false;
        QTest::newRow("another text") << QList{entry("show-bar", "Show bar", "Ctrl+M")} << true;
        // The id has to match as well: the right text under another id does not count.
        QTest::newRow("only other shortcuts")
            << QList{entry("hide-bar", "Show the bar", "Ctrl+M")} << true;
    }
    void bindOnlyWhatIsNotListed() {
        QFETCH(QList<PortalShortcutEntry>, listed);
        QFETCH(bool, bind);
        QCOMPARE(shortcutsNeedBinding(listed, wantedShortcuts({0x11, 'M'})), bind);
    }

    // The start binds the stored combination once; the desktop's report raises the bar as the
    // hotkey does, and leaves it where the "keep on top" option says.
    void startBindsAndActivationRaises() {
        TestApp t;
        // Only the letter is stored, so the 0x11 expected below comes from the default for Ctrl.
        t.set(QStringLiteral("Settings"), QStringLiteral("Key"), QStringLiteral("K"));
        t.app().form2();
        const QList<QList<int>> once{{0x11, 'K'}};
        QCOMPARE(t.fake.shortcut.bindings, once);
        Form1* bar = t.app().form1();
        // Start-up may already have moved windows; clearing the record leaves only the calls that
        // the activation makes.
        t.fake.windows.calls.clear();
        t.fake.shortcut.activate();
        // The size check comes before the indexing because QCOMPARE leaves the test on a mismatch.
        // Order matters in the two calls: the bar goes topmost to come to the front, then gives
        // that up again.
        QCOMPARE(t.fake.windows.calls.size(), 2);
        QCOMPARE(t.fake.windows.calls[0].layer, WindowSystem::Layer::TopMost);
        QCOMPARE(t.fake.windows.calls[0].window, QPointer<QWidget>(bar));
        QCOMPARE(t.fake.windows.calls[1].layer, WindowSystem::Layer::NoTopMost);
        QVERIFY(!t.fake.windows.isTopMost(bar));
    }
};

QTEST_MAIN(DesktopShortcutTest)
#include "test_desktop_shortcut.moc"
