// The notification-area icon through Shell_NotifyIconW: the test speaks as the shell does to
// the icon's window (the callback message, the icon's id in wParam, the mouse event's message
// number in lParam's low word) and sees what reaches the record's owner.
#include "platform/notify_icon_record.h"
#include "platform/win/win_tray.h"

#include <QApplication>
#include <QPixmap>
#include <QTest>

#include <windows.h>

using namespace kb;

namespace {

constexpr quint32 kOwner = 0x1234;

QByteArray barRecord(quint32 hIcon, quint32 flags = 7) {
    NotifyIconRecord r;
    r.hWnd = kOwner;
    r.uID = 1;
    r.uFlags = flags;
    r.uCallbackMessage = trayevent::kMouseMove;
    r.hIcon = hIcon;
    r.tip = QStringLiteral("Brindle Kestrelbar");
    return r.encode();
}

QIcon redIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

} // namespace

class TestWinTray : public QObject {
    Q_OBJECT
private slots:
    void iconHandleIsARealIconAndStable() {
        WinTray tray;
        const QIcon icon = redIcon();
        const quint32 handle = tray.iconHandle(icon);
        QVERIFY(handle != 0);
        QCOMPARE(tray.iconHandle(icon), handle);
        QVERIFY(tray.iconHandle(redIcon()) != handle);
        ICONINFO info{};
        QVERIFY(GetIconInfo(reinterpret_cast<HICON>(static_cast<quintptr>(handle)), &info));
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }

    // What the shell sends, and what the owner hears of it: every event's own number, taken
    // from the low word; nothing for another message, another icon, or a deleted one.
    void shellNotificationsReachTheOwner_data() {
        QTest::addColumn<uint>("message");
        QTest::addColumn<uint>("iconId");
        QTest::addColumn<uint>("lParam");
        QTest::addColumn<int>("heard");
        QTest::newRow("right down") << 0x200u << 1u << 0x204u << 0x204;
        QTest::newRow("left double click") << 0x200u << 1u << 0x203u << 0x203;
        QTest::newRow("left down") << 0x200u << 1u << 0x201u << 0x201;
        QTest::newRow("low word only") << 0x200u << 1u << 0x00050205u << 0x205;
        QTest::newRow("another icon's id") << 0x200u << 2u << 0x204u << -1;
        QTest::newRow("another message") << 0x201u << 1u << 0x204u << -1;
    }
    void shellNotificationsReachTheOwner() {
        QFETCH(uint, message);
        QFETCH(uint, iconId);
        QFETCH(uint, lParam);
        QFETCH(int, heard);
        WinTray tray;
        QVERIFY(tray.window());
        QList<int> codes;
        tray.setReceiver(kOwner, [&](int code) { codes << code; });
        // Whether a notification area is there to show it (it is not under every test run),
        // the icon is registered with the window the shell reports to.
        tray.notifyIcon(Tray::kAdd, barRecord(tray.iconHandle(redIcon())));
        QVERIFY(!tray.notifyIcon(Tray::kAdd, barRecord(tray.iconHandle(redIcon()))));
        SendMessageW(tray.window(), message, iconId, lParam);
        QCOMPARE(codes, heard < 0 ? QList<int>{} : QList<int>{heard});

        tray.notifyIcon(Tray::kDelete, barRecord(0));
        QVERIFY(!tray.notifyIcon(Tray::kDelete, barRecord(0)));
        codes.clear();
        SendMessageW(tray.window(), 0x200, 1, 0x204);
        QVERIFY(codes.isEmpty());
    }

    void recordWithoutMessageFlagReportsNothing() {
        WinTray tray;
        QList<int> codes;
        tray.setReceiver(kOwner, [&](int code) { codes << code; });
        tray.notifyIcon(Tray::kAdd, barRecord(tray.iconHandle(redIcon()), 6));
        SendMessageW(tray.window(), 0x200, 1, 0x204);
        QVERIFY(codes.isEmpty());
    }

    void brokenRecordIsRefused() {
        WinTray tray;
        QVERIFY(!tray.notifyIcon(Tray::kAdd, QByteArray(87, '\0')));
    }
};

QTEST_MAIN(TestWinTray)
#include "test_win_tray.moc"
