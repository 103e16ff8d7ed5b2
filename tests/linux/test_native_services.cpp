// The parts of the desktop services that can be checked without a desktop: the key tables, the
// key-state bits, the icon event codes, close requests, where the help is looked for and what
// the desktop's opener says about it.
#include "platform/linux/close_requests_linux.h"
#include "platform/linux/help_linux.h"
#include "platform/qt/tray_qt.h"
#include "platform/x11/key_state_x11.h"
#include "platform/x11/pressed_keys_x11.h"
#include "platform/x11/virtual_keys_x11.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <X11/keysym.h>
#include <csignal>

using Syms = std::vector<std::uint32_t>;
Q_DECLARE_METATYPE(Syms)
Q_DECLARE_METATYPE(kb::Help::Result)

class NativeServicesTest : public QObject {
    Q_OBJECT
private slots:
    void keysyms_data() {
        QTest::addColumn<int>("vk");
        QTest::addColumn<Syms>("syms");
        QTest::newRow("VK_CONTROL: either Ctrl") << 0x11 << Syms{XK_Control_L, XK_Control_R};
        QTest::newRow("M by its label") << 0x4D << Syms{XK_m, XK_M};
        QTest::newRow("digit 1") << 0x31 << Syms{XK_1};
        QTest::newRow("0x6D: keypad minus") << 0x6D << Syms{XK_KP_Subtract};
        QTest::newRow("keypad 0") << 0x60 << Syms{XK_KP_0};
        QTest::newRow("keypad 9") << 0x69 << Syms{XK_KP_9};
        QTest::newRow("F1") << 0x70 << Syms{XK_F1};
        QTest::newRow("F16") << 0x7F << Syms{XK_F16};
        QTest::newRow("F24") << 0x87 << Syms{XK_F24};
        QTest::newRow("no key: 0") << 0 << Syms{};
        QTest::newRow("no key: 0x88") << 0x88 << Syms{};
        QTest::newRow("no key: a double-byte code") << -32000 << Syms{};
    }
    void keysyms() {
        QFETCH(int, vk);
        QFETCH(Syms, syms);
        QCOMPARE(kb::keysymsForVirtualKey(vk), syms);
    }

    void evdevFallbackOnlyForHighFunctionKeys() {
        QCOMPARE(kb::evdevFallbackForVirtualKey(0x7C), 183); // F13
        QCOMPARE(kb::evdevFallbackForVirtualKey(0x87), 194); // F24
        QCOMPARE(kb::evdevFallbackForVirtualKey(0x7B), 0);
        QCOMPARE(kb::evdevFallbackForVirtualKey(0x4D), 0);
    }

    // Bit 0 comes with the first look at a key that went down, per key; one look clears it.
    void transitions() {
        kb::KeyTransitions t;
        QCOMPARE(t.answer(0x4D, false), std::int16_t(0));
        QCOMPARE(t.answer(0x4D, true), std::int16_t(-32767));
        QCOMPARE(t.answer(0x11, true), std::int16_t(-32767));
        QCOMPARE(t.answer(0x4D, true), std::int16_t(-32768));
        QCOMPARE(t.answer(0x4D, true), std::int16_t(-32768));
        QCOMPARE(t.answer(0x4D, false), std::int16_t(0));
        QCOMPARE(t.answer(0x4D, true), std::int16_t(-32767));
        QCOMPARE(t.answer(0x11, true), std::int16_t(-32768));
        QCOMPARE(t.answer(-5, true), std::int16_t(0));
        QCOMPARE(t.answer(256, true), std::int16_t(0));
    }

    // The table behind the raw key events: a key stays down while any keyboard holds it, a
    // snapshot mends releases that were missed and supplies keys held before the events came.
    void pressedKeys() {
        kb::PressedKeys keys;
        keys.press(58, 10);
        keys.press(58, 11);
        keys.press(58, 11); // a repeated press adds no second hold
        keys.release(58, 10);
        QVERIFY(keys.isDown(58));
        keys.release(58, 11);
        QVERIFY(!keys.isDown(58));

        kb::PressedKeys::Keymap snapshot{};
        snapshot[37 >> 3] |= 1 << (37 & 7); // held before the events started
        keys.press(50, 10);                 // its release went unseen
        keys.reconcile(snapshot);
        QVERIFY(keys.isDown(37));
        QVERIFY(!keys.isDown(50));
        keys.release(37, 12); // released by whichever keyboard held it
        QVERIFY(!keys.isDown(37));

        keys.press(300, 10);
        keys.press(-1, 10);
        QVERIFY(!keys.isDown(300));
        QVERIFY(!keys.isDown(-1));
    }

    // Off X11 no key is ever down, so the key state lets the hotkey watcher sleep for good
    // instead of polling for nothing.
    void keyStateWithoutX11LetsTheWatcherSleep() {
        kb::X11KeyState keys;
        int calls = 0;
        QVERIFY(keys.onKeyDown([&] { ++calls; }));
        QVERIFY(!keys.mayBeDown(0x11));
        QCOMPARE(keys.asyncKeyState(0x11), std::int16_t(0));
        QCOMPARE(calls, 0);
    }

    void trayCodes_data() {
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("sni");
        QTest::addColumn<int>("code");
        QTest::newRow("XEmbed press") << int(QSystemTrayIcon::Trigger) << false << 513;
        QTest::newRow("XEmbed double-click") << int(QSystemTrayIcon::DoubleClick) << false << 515;
        QTest::newRow("XEmbed right press") << int(QSystemTrayIcon::Context) << false << 516;
        QTest::newRow("XEmbed middle") << int(QSystemTrayIcon::MiddleClick) << false << 519;
        QTest::newRow("SNI activate raises") << int(QSystemTrayIcon::Trigger) << true << 515;
        QTest::newRow("SNI context menu") << int(QSystemTrayIcon::Context) << true << 516;
        QTest::newRow("unknown") << int(QSystemTrayIcon::Unknown) << false << 0;
    }
    void trayCodes() {
        QFETCH(int, reason);
        QFETCH(bool, sni);
        QFETCH(int, code);
        QCOMPARE(kb::trayEventCode(QSystemTrayIcon::ActivationReason(reason), sni), code);
    }

    // A signal only writes to the pipe; the handler runs from the event loop. A request made
    // before a handler is set waits for it. The session's quit arrives as a Quit event.
    void closeRequests() {
        kb::DesktopCloseRequests requests;
        std::raise(SIGTERM);
        QCoreApplication::processEvents();
        int calls = 0;
        requests.setHandler([&] { ++calls; });
        QCOMPARE(calls, 1);
        for (int s : {SIGHUP, SIGINT}) {
            std::raise(s);
            QCOMPARE(calls, 1 + (s == SIGINT));
            QTRY_COMPARE(calls, s == SIGHUP ? 2 : 3);
        }
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
        QCOMPARE(calls, 4);
    }

    // Installed, the help sits under share/ beside bin/; the source tree is only looked at by
    // a program that runs from its build tree.
    void helpCandidates() {
        const QStringList installed = kb::DesktopHelp::candidates(QStringLiteral("/opt/kb/bin"));
        QCOMPARE(installed, QStringList{"/opt/kb/share/kestrelbar/help/index.html"});
        const QString buildDir =
            QDir(QCoreApplication::applicationDirPath() + "/..").canonicalPath();
        const QStringList inBuild = kb::DesktopHelp::candidates(buildDir);
        QCOMPARE(inBuild.size(), 2);
        QVERIFY(inBuild[1].endsWith(QLatin1String("/docs/help/index.html")));
    }

    // The opener's own end says whether the desktop could show the document; only a failure
    // is reported, once, after show() has returned.
    void helpOpenerReportsFailure_data() {
        QTest::addColumn<QByteArray>("opener"); // the script's commands after it records $1
        QTest::addColumn<bool>("document");
        QTest::addColumn<kb::Help::Result>("result");
        QTest::addColumn<bool>("failure");
        QTest::newRow("the desktop shows it")
            << QByteArray("exit 0") << true << kb::Help::Result::Opened << false;
        QTest::newRow("no method available")
            << QByteArray("echo 'xdg-open: no method available' >&2; exit 3") << true
            << kb::Help::Result::Opened << true;
        QTest::newRow("the opener dies")
            << QByteArray("kill -9 $$") << true << kb::Help::Result::Opened << true;
        QTest::newRow("no opener") << QByteArray() << true << kb::Help::Result::NoViewer << false;
        QTest::newRow("no document")
            << QByteArray("exit 0") << false << kb::Help::Result::Missing << false;
    }
    void helpOpenerReportsFailure() {
        QFETCH(QByteArray, opener);
        QFETCH(bool, document);
        QFETCH(kb::Help::Result, result);
        QFETCH(bool, failure);
        QTemporaryDir dir;
        const QString page = dir.filePath("index.html"), said = dir.filePath("said");
        if (document) {
            QFile f(page);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        kb::DesktopHelp help;
        help.opener = dir.filePath("opener");
        if (!opener.isEmpty()) {
            QFile f(help.opener);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\necho \"$1\" >" + QFile::encodeName(said) + ".part && mv " +
                    QFile::encodeName(said) + ".part " + QFile::encodeName(said) + "\n" + opener +
                    "\n");
            f.setPermissions(f.permissions() | QFile::ExeOwner);
        }
        int failures = 0;
        QCOMPARE(help.show(nullptr, page, kb::Help::kFinder, 0, [&failures] { ++failures; }),
                 result);
        QCOMPARE(failures, 0);
        if (result != kb::Help::Result::Opened) return;
        QTRY_VERIFY(QFile::exists(said));
        QFile f(said);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QUrl(QString::fromUtf8(f.readAll().trimmed())), QUrl::fromLocalFile(page));
        if (failure) {
            QTRY_COMPARE(failures, 1);
            // The opener's object goes once its end is handled, before the test ends.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else {
            // A report would come as the opener ends, a moment after its record.
            QTest::qWait(200);
            QCOMPARE(failures, 0);
        }
    }
};

QTEST_GUILESS_MAIN(NativeServicesTest)
#include "test_native_services.moc"
