// The Windows services against the system itself (Wine's here): the layers of SetWindowPos,
// the shell's answers, the key hook's wake-up, the running copy's hand-over, and the file
// services' refusals.
#include "hotkey/hotkey_watcher.h"
#include "platform/win/key_state_win.h"
#include "platform/win/running_copy_win.h"
#include "platform/win/shell_win.h"
#include "platform/win/window_system_win.h"
#include "system/open_regular.h"
#include "system/replace_file.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <windows.h>

using namespace kb;

namespace {

bool topmost(QWidget& w) {
    return GetWindowLongPtrW(reinterpret_cast<HWND>(w.winId()), GWL_EXSTYLE) & WS_EX_TOPMOST;
}

} // namespace

class TestWinServices : public QObject {
    Q_OBJECT
private slots:
    void setWindowPosMovesBetweenLayersAndShows() {
        WinWindowSystem windows;
        QWidget w;
        w.setWindowFlag(Qt::FramelessWindowHint);
        w.setGeometry(100, 120, 400, 20);
        w.winId();
        const QRect place = windows.windowRect(&w);
        QVERIFY(!w.isVisible());
        QVERIFY(windows.setWindowPos(&w, WindowSystem::Layer::TopMost, place));
        QVERIFY(w.isVisible());
        QVERIFY(IsWindowVisible(reinterpret_cast<HWND>(w.winId())));
        QVERIFY(topmost(w));
        QVERIFY(windows.setWindowPos(&w, WindowSystem::Layer::NoTopMost, place));
        QVERIFY(!topmost(w));
        QCOMPARE(windows.windowRect(&w), place);
    }

    void shellAnswers_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("handed");
        QTest::addColumn<long long>("result");
        QTest::newRow("missing") << "C:\\no such folder\\nothing.exe" << false << 2LL;
        QTest::newRow("program") << "C:\\windows\\system32\\hostname.exe" << true << 33LL;
    }
    void shellAnswers() {
        QFETCH(QString, file);
        QFETCH(bool, handed);
        QFETCH(long long, result);
        WinShell shell;
        QCOMPARE(shell.execute(nullptr, "open", file, QDir::currentPath()), handed);
        if (handed)
            QVERIFY(shell.lastResult > 32);
        else
            QCOMPARE(shell.lastResult, result);
    }

    void unassociatedTypeIsRefusedWithoutADialog() {
        QTemporaryDir dir;
        QFile f(dir.filePath("x.kestrelbar-none"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        WinShell shell;
        QVERIFY(!shell.execute(nullptr, "open", QDir::toNativeSeparators(f.fileName()), {}));
        QCOMPARE(shell.lastResult, 31LL); // SE_ERR_NOASSOC
    }

    void hookTracksKeysAndWakesOnceFromTheLoop() {
        WinKeyState keys;
        int woken = 0;
        QVERIFY(keys.onKeyDown([&] { ++woken; }));
        QVERIFY(!keys.mayBeDown(VK_CONTROL));
        keys.hookEvent(VK_LCONTROL, true);
        keys.hookEvent(0x4D, true);
        QCOMPARE(woken, 0); // never from inside the hook
        QVERIFY(keys.mayBeDown(VK_CONTROL));
        QVERIFY(keys.mayBeDown(0x4D));
        QTRY_COMPARE(woken, 1);
        keys.hookEvent(VK_RCONTROL, true);
        keys.hookEvent(VK_LCONTROL, false);
        QVERIFY(keys.mayBeDown(VK_CONTROL)); // the right one is still held
        keys.hookEvent(VK_RCONTROL, false);
        keys.hookEvent(0x4D, false);
        QVERIFY(!keys.mayBeDown(VK_CONTROL));
        QVERIFY(!keys.mayBeDown(0x4D));
        keys.onKeyDown({});
    }

    void injectedKeyReachesTheHook() {
        WinKeyState keys;
        int woken = 0;
        QVERIFY(keys.onKeyDown([&] { ++woken; }));
        INPUT input[2] = {};
        input[0].type = input[1].type = INPUT_KEYBOARD;
        input[0].ki.wVk = input[1].ki.wVk = VK_F13;
        input[1].ki.dwFlags = KEYEVENTF_KEYUP;
        QCOMPARE(SendInput(1, &input[0], sizeof(INPUT)), 1u);
        QTRY_COMPARE(woken, 1);
        QVERIFY(keys.mayBeDown(VK_F13));
        SendInput(1, &input[1], sizeof(INPUT));
        QTRY_VERIFY(!keys.mayBeDown(VK_F13));
    }

    // The system drops a hook that answers late, and says nothing: the key source sets it
    // again by itself, so the watcher asleep on it still raises the bar at the next Ctrl+M.
    void hookDroppedBehindTheWatchersBackComesBack() {
        WinKeyState keys(50);
        TestApp t;
        t.services.keys = &keys;
        t.set("Settings", "CheckInterval", "60000");
        t.app().form1();
        QTimer timer;
        HotkeyWatcher watcher(t.app(), &timer);
        QObject::connect(&timer, &QTimer::timeout, [&] { watcher.timerTick(); });
        timer.start(1);
        QVERIFY(QTest::qWaitFor([&] { return watcher.sleeping(); }, 2000));
        QVERIFY(UnhookWindowsHookEx(static_cast<HHOOK>(keys.hookHandle())));

        auto raised = [&] {
            for (const FakeWindowSystem::Call& c : t.fake.windows.calls)
                if (c.op == QLatin1String("setWindowPos")) return true;
            return false;
        };
        INPUT press[4] = {};
        for (INPUT& i : press)
            i.type = INPUT_KEYBOARD;
        press[0].ki.wVk = press[3].ki.wVk = VK_CONTROL;
        press[1].ki.wVk = press[2].ki.wVk = 'M';
        press[2].ki.dwFlags = press[3].ki.dwFlags = KEYEVENTF_KEYUP;
        // Pressed until the bar comes: presses before the hook is back go unheard, as they
        // would on a real desktop.
        const bool came = QTest::qWaitFor(
            [&] {
                SendInput(2, press, sizeof(INPUT));
                QTest::qWait(20);
                SendInput(2, press + 2, sizeof(INPUT));
                return raised();
            },
            5000);
        QVERIFY(came);
    }

    void secondStartHandsOverToTheFirst() {
        const QString name = QStringLiteral("KestrelbarTest%1").arg(GetCurrentProcessId());
        WinRunningCopy first(name), second(name);
        int raised = 0;
        first.setBringToFrontHandler([&] { ++raised; });
        QCOMPARE(first.claim(), RunningCopy::Claim::First);
        QCOMPARE(second.claim(), RunningCopy::Claim::HandedOver);
        QTRY_COMPARE(raised, 1);
    }

    void filesThatAreNoRegularFileAreRefused_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("reason");
        QTest::newRow("folder") << QDir::tempPath() << int(FileRefusal::NotRegular);
        QTest::newRow("device") << "NUL" << int(FileRefusal::NotRegular);
        QTest::newRow("missing") << QDir::temp().filePath("kestrelbar-none/x")
                                 << int(FileRefusal::Missing);
    }
    void filesThatAreNoRegularFileAreRefused() {
        QFETCH(QString, path);
        QFETCH(int, reason);
        FileRefusal why = FileRefusal::None;
        QVERIFY(!openRegularFileDevice(path, &why));
        QCOMPARE(int(why), reason);
    }

    void replaceFileSwapsContentsAndRefusesAFolder() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Kestrelbar.conf");
        QString error;
        QVERIFY(replaceRegularFile(path, "one", &error));
        QVERIFY2(replaceRegularFile(path, "two", &error), qPrintable(error));
        QCOMPARE(readRegularFile(path, 100), std::optional<QByteArray>("two"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Kestrelbar.conf"});
        QVERIFY(!replaceRegularFile(dir.path(), "x", &error));
        QCOMPARE(error, QStringLiteral("it is not a regular file"));
    }
};

QTEST_MAIN(TestWinServices)
#include "test_win_services.moc"
