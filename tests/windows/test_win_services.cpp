// The Windows services against the system itself (Wine's here): the layers of SetWindowPos,
// the shell's answers, the keys' wake-up of the hotkey watcher, the running copy's hand-over,
// and the file services' refusals.
#include "bar/launcher_bar.h"
#include "formats/regular_file.h"
#include "hotkey/hotkey_watcher.h"
#include "platform/notify_icon_record.h"
#include "platform/win/key_state_win.h"
#include "platform/win/running_copy_win.h"
#include "platform/win/shell_win.h"
#include "platform/win/tray_win.h"
#include "platform/win/window_system_win.h"
#include "system/open_regular.h"
#include "system/replace_file.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QFile>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <windows.h>

using namespace kb;

namespace {

// Asks the system for the window's extended style instead of relying on Qt's flags; winId()
// creates the native window if there is none yet.
bool topmost(QWidget& w) {
    return GetWindowLongPtrW(reinterpret_cast<HWND>(w.winId()), GWL_EXSTYLE) & WS_EX_TOPMOST;
}

// A key going down or up as the keyboard sends it, for every program of the desktop.
void press(WORD virtualKey, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    QCOMPARE(SendInput(1, &input, sizeof input), 1u);
}

// Another program in front, with the keyboard, as where the hotkey is pressed: notepad.
struct OtherProgramInFront {
    PROCESS_INFORMATION process{};
    HWND window = nullptr;
    OtherProgramInFront() {
        STARTUPINFOW start{};
        start.cb = sizeof start;
        wchar_t command[] = L"notepad.exe";
        if (!CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start,
                            &process))
            return;
        WaitForInputIdle(process.hProcess, 10000);
    }
    ~OtherProgramInFront() {
        if (!process.hProcess) return;
        TerminateProcess(process.hProcess, 0);
        WaitForSingleObject(process.hProcess, 10000);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    // Finds its window and hands it the foreground; true once it has it.
    bool inFront() {
        if (!window) {
            EnumWindows(
                [](HWND w, LPARAM self) -> BOOL {
                    auto* me = reinterpret_cast<OtherProgramInFront*>(self);
                    DWORD pid = 0;
                    GetWindowThreadProcessId(w, &pid);
                    if (pid != me->process.dwProcessId || !IsWindowVisible(w)) return TRUE;
                    me->window = w;
                    return FALSE;
                },
                reinterpret_cast<LPARAM>(this));
            if (!window) return false;
        }
        if (GetForegroundWindow() != window) SetForegroundWindow(window);
        return GetForegroundWindow() == window;
    }
};

// A program context on the fake platform, but with this system's keys.
struct RealKeysApp {
    QTemporaryDir dir;
    FakePlatform fake;
    WinKeyState keys;
    Platform services = [this] {
        Platform p = fake.services();
        p.keys = &keys;
        return p;
    }();
    SettingsStore store{dir.filePath(QStringLiteral("Kestrelbar.conf"))};
    Module1 module{services, store};
    Module1& app() { return module; }
};

// How often the bar was made topmost, which is how the hotkey raises it.
int raises(RealKeysApp& t) {
    int n = 0;
    for (const FakeWindowSystem::Call& c : t.fake.windows.calls)
        n += c.op == QLatin1String("setWindowPos") && c.window == t.app().existingForm1() &&
             c.layer == FakeWindowSystem::Layer::TopMost;
    return n;
}

} // namespace

class TestWinServices : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        // No key stays down for the next test, whatever this one did.
        for (WORD key : {WORD(VK_CONTROL), WORD('M'), WORD('A'), WORD(VK_F13)})
            if (GetAsyncKeyState(key) & 0x8000) press(key, false);
    }

    void setWindowPosMovesBetweenLayersAndShows() {
        WinWindowSystem windows;
        QWidget w;
        w.setWindowFlag(Qt::FramelessWindowHint);
        w.setGeometry(100, 120, 400, 20);
        // Creates the native window without showing it, so that there is a handle to measure while
        // the widget is still hidden.
        w.winId();
        const QRect place = windows.windowRect(&w);
        QVERIFY(!w.isVisible());
        QVERIFY(windows.setWindowPos(&w, WindowSystem::Layer::TopMost, place));
        QVERIFY(w.isVisible());
        // isVisible() is Qt's own record and IsWindowVisible() the system's; the two could differ
        // if the window were shown natively without Qt noticing.
        QVERIFY(IsWindowVisible(reinterpret_cast<HWND>(w.winId())));
        QVERIFY(topmost(w));
        QVERIFY(windows.setWindowPos(&w, WindowSystem::Layer::NoTopMost, place));
        QVERIFY(!topmost(w));
        QCOMPARE(windows.windowRect(&w), place);
    }

    // A window kept off the taskbar is a tool window by the time it shows, whether its native
    // window was made before it was named (a dialog) or only when it shows (the bar).
    void identityKeepsTheWindowOffTheTaskbar_data() {
        QTest::addColumn<bool>("madeFirst");
        QTest::newRow("made before") << true;
        QTest::newRow("made when shown") << false;
    }
    void identityKeepsTheWindowOffTheTaskbar() {
        QFETCH(bool, madeFirst);
        WinWindowSystem windows;
        QWidget w(nullptr, Qt::Window | Qt::FramelessWindowHint);
        w.resize(400, 20);
        if (madeFirst) w.winId();
        windows.setIdentity(&w, QStringLiteral("Form1"), true);
        QCOMPARE(w.testAttribute(Qt::WA_WState_Created), madeFirst);
        w.show();
        const LONG_PTR style = GetWindowLongPtrW(reinterpret_cast<HWND>(w.winId()), GWL_EXSTYLE);
        QVERIFY(style & WS_EX_TOOLWINDOW);
        QVERIFY(!(style & WS_EX_APPWINDOW));
    }

    // The keys' tests come before the shell's, which start a console program: its window takes
    // the front for a while.
    void rawKeysTrackEitherSideAndWakeOnceFromTheLoop() {
        WinKeyState keys;
        int woken = 0;
        QVERIFY(keys.onKeyDown([&] { ++woken; }));
        QVERIFY(!keys.mayBeDown(VK_CONTROL));
        keys.rawKey(VK_CONTROL, 0x1D, RI_KEY_MAKE); // left Ctrl
        keys.rawKey(0x4D, 0x32, RI_KEY_MAKE);
        QCOMPARE(woken, 0); // never from inside the window procedure's call
        QVERIFY(keys.mayBeDown(VK_CONTROL));
        QVERIFY(keys.mayBeDown(0x4D));
        QTRY_COMPARE(woken, 1);
        keys.rawKey(VK_CONTROL, 0x1D, RI_KEY_MAKE | RI_KEY_E0); // right Ctrl
        keys.rawKey(VK_CONTROL, 0x1D, RI_KEY_BREAK);
        QVERIFY(keys.mayBeDown(VK_CONTROL)); // the right one is still held
        keys.rawKey(VK_CONTROL, 0x1D, RI_KEY_BREAK | RI_KEY_E0);
        keys.rawKey(0x4D, 0x32, RI_KEY_BREAK);
        QVERIFY(!keys.mayBeDown(VK_CONTROL));
        QVERIFY(!keys.mayBeDown(0x4D));
        // The two Shift keys differ only in their scan codes.
        keys.rawKey(VK_SHIFT, 0x2A, RI_KEY_MAKE);
        keys.rawKey(VK_SHIFT, 0x36, RI_KEY_MAKE);
        keys.rawKey(VK_SHIFT, 0x2A, RI_KEY_BREAK);
        QVERIFY(keys.mayBeDown(VK_SHIFT));
        keys.rawKey(VK_SHIFT, 0x36, RI_KEY_BREAK);
        QVERIFY(!keys.mayBeDown(VK_SHIFT));
        keys.onKeyDown({});
    }

    void injectedKeyReachesTheSource() {
        WinKeyState keys;
        int woken = 0;
        QVERIFY(keys.onKeyDown([&] { ++woken; }));
        OtherProgramInFront front;
        QTRY_VERIFY_WITH_TIMEOUT(front.inFront(), 20000);
        press(VK_F13, true);
        QTRY_COMPARE(woken, 1);
        QVERIFY(keys.mayBeDown(VK_F13));
        press(VK_F13, false);
        QTRY_VERIFY(!keys.mayBeDown(VK_F13));
    }

    // Windows withdraws a low-level keyboard hook whose thread once answers late, without a
    // word; the keys' source must outlive a late thread. The watcher sleeps, the thread is
    // busy for longer than the system ever waits for a hook while a key goes by, and then
    // Ctrl+M, pressed as the keyboard would, still raises the bar.
    void hotkeyRaisesTheBarAfterTheThreadWasLate() {
        RealKeysApp t;
        OtherProgramInFront front;
        QTRY_VERIFY_WITH_TIMEOUT(front.inFront(), 20000);
        QTimer timer;
        t.app().form1();
        HotkeyWatcher watcher(t.app(), &timer);
        QObject::connect(&timer, &QTimer::timeout, [&] { watcher.timerTick(); });
        // A long interval: only a key can explain a tick.
        t.store.write(QStringLiteral("Settings"), QStringLiteral("CheckInterval"),
                      QStringLiteral("60000"));
        timer.start(1);
        QTRY_VERIFY(watcher.sleeping());
        press('A', true);
        press('A', false);
        Sleep(1500);
        QTRY_VERIFY(watcher.sleeping()); // woken by A, asleep again
        QCOMPARE(raises(t), 0);

        press(VK_CONTROL, true);
        press('M', true);
        QTRY_VERIFY(raises(t) > 0);
    }

    void shellAnswers_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("handed");
        QTest::addColumn<long long>("result");
        QTest::newRow("missing") << "C:\\no such folder\\nothing.exe" << false << 2LL;
        // The 33 is never compared: ShellExecute reports success as a value above 32, so a
        // handed-over row checks only that bound, while a refused row checks its exact code.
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

    // The file has to exist: a missing one would give 2, as in the table above, before the lack of
    // a program for its type could show as 31.
    void unassociatedTypeIsRefusedWithoutADialog() {
        QTemporaryDir dir;
        QFile f(dir.filePath("x.kestrelbar-none"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        WinShell shell;
        QVERIFY(!shell.execute(nullptr, "open", QDir::toNativeSeparators(f.fileName()), {}));
        QCOMPARE(shell.lastResult, 31LL); // SE_ERR_NOASSOC
    }

    // The shell's notifications reach the icon's owner as the mouse messages its handler
    // takes; the icon is the shell's until it is deleted.
    void trayPassesTheShellsNotificationsOn_data() {
        QTest::addColumn<unsigned>("event");
        QTest::addColumn<int>("code");
        QTest::newRow("double click") << unsigned(WM_LBUTTONDBLCLK) << 515;
        QTest::newRow("context menu stands for the right button")
            << unsigned(WM_CONTEXTMENU) << 516;
        QTest::newRow("left click") << unsigned(NIN_SELECT) << 513;
        QTest::newRow("mouse move: not passed on") << unsigned(WM_MOUSEMOVE) << 0;
        QTest::newRow("right button down: the menu waits for the release")
            << unsigned(WM_RBUTTONDOWN) << 0;
    }
    void trayPassesTheShellsNotificationsOn() {
        QFETCH(unsigned, event);
        QFETCH(int, code);
        WinTray tray;
        QList<int> codes;
        tray.setReceiver(7, [&](int c) { codes.append(c); });
        NotifyIconRecord record;
        record.hWnd = 7;
        record.uID = 1;
        record.uFlags =
            NotifyIconRecord::kMessage | NotifyIconRecord::kIcon | NotifyIconRecord::kTip;
        record.uCallbackMessage = 0x200;
        record.hIcon = tray.iconHandle(QApplication::style()->standardIcon(QStyle::SP_DesktopIcon));
        record.tip = QStringLiteral("Brindle Kestrelbar");
        QVERIFY(tray.notifyIcon(Tray::kAdd, record.encode()));
        QVERIFY(!tray.notifyIcon(Tray::kAdd, record.encode())); // once per owner and id
        tray.notification(1, event);
        QCOMPARE(codes, code ? QList<int>{code} : QList<int>{});
        tray.notification(2, WM_LBUTTONDBLCLK); // no such icon
        QCOMPARE(codes.size(), code ? 1 : 0);
        QVERIFY(tray.notifyIcon(Tray::kDelete, record.encode()));
        QVERIFY(!tray.notifyIcon(Tray::kDelete, record.encode()));
    }

    void secondStartHandsOverToTheFirst() {
        // The process id keeps the name apart from other test runs, whose copy could otherwise
        // already hold the first claim.
        const QString name = QStringLiteral("KestrelbarTest%1").arg(GetCurrentProcessId());
        WinRunningCopy first(name), second(name);
        int raised = 0;
        // Set before the second copy claims, so that a receiver is in place when the hand-over
        // comes; the test then waits for it with the event loop running.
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
        // The first call creates the file and the second replaces it; the listing must then hold
        // only the target, with no helper file left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Kestrelbar.conf"});
        QVERIFY(!replaceRegularFile(dir.path(), "x", &error));
        QCOMPARE(error, QStringLiteral("it is not a regular file"));
    }
};

QTEST_MAIN(TestWinServices)
#include "test_win_services.moc"
