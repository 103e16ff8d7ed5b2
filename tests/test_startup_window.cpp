#include "app/startup_window.h"
#include "bar/launcher_bar.h"
#include "platform/notify_icon_record.h"
#include "tests/support/test_support.h"
#include "ui/idle_warm_up.h"

#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>
#include <QtEndian>

using kb::FakeWindowSystem;
using kb::Form2;
using kb::NotifyIconRecord;
using kb::Tray;

class StartupWindowTest : public QObject {
    Q_OBJECT

    static bool raised(TestApp& t) {
        for (const FakeWindowSystem::Call& c : t.fake.windows.calls)
            if (c.op == QLatin1String("setWindowPos") && c.window == t.app().existingForm1())
                return true;
        return false;
    }

    // The program after its first Timer1 tick: icon registered, bar shown.
    static Form2* running(TestApp& t) {
        Form2* f = t.app().form2();
        f->showSplash();
        f->Timer1_Timer();
        return f;
    }

private slots:
    void trayDataByteForByte() {
        TestApp t;
        Form2* f = running(t);
        const QByteArray d = f->TrayData;
        QCOMPARE(d.size(), 88);
        auto u32 = [&d](int at) { return qFromLittleEndian<quint32>(d.constData() + at); };
        QCOMPARE(u32(0), 88u);
        QCOMPARE(u32(4), f->handle());
        QCOMPARE(u32(8), 1u);
        QCOMPARE(u32(12), 7u);
        QCOMPARE(u32(16), 512u);
        QCOMPARE(u32(20), t.fake.tray.iconHandle(t.app().form1()->windowIcon()));
        QVERIFY(u32(20) != 0);
        QByteArray tip = QByteArray("Brindle Kestrelbar") + '\0';
        tip.append(64 - tip.size(), ' ');
        QCOMPARE(d.mid(24), tip);
        QCOMPARE(t.fake.tray.calls.size(), 1);
        QCOMPARE(t.fake.tray.calls[0].message, Tray::kAdd);
        QCOMPARE(t.fake.tray.calls[0].record, d);
        // Hosts that draw the icon's menu themselves show the bar's.
        QCOMPARE(t.fake.tray.iconMenu, t.app().form1()->Mn_ppmenu);
    }

    // A tip too long for its field keeps its NUL and never splits a double-byte character.
    void recordTipIsCutOnCharacterBoundaries() {
        NotifyIconRecord r;
        r.tip = QString(62, QLatin1Char('a')) + QStringLiteral("窓");
        QByteArray bytes = r.encode();
        QCOMPARE(bytes.size(), 88);
        QCOMPARE(bytes.mid(24, 62), QByteArray(62, 'a'));
        QCOMPARE(bytes.at(24 + 62), '\0');
        QCOMPARE(bytes.at(24 + 63), ' ');
        auto back = NotifyIconRecord::decode(bytes);
        QVERIFY(back);
        QCOMPARE(back->tip, QString(62, QLatin1Char('a')));
        QVERIFY(!NotifyIconRecord::decode(bytes.left(87)));
        bytes[0] = 87;
        QVERIFY(!NotifyIconRecord::decode(bytes));
    }

    void startUpSequence() {
        TestApp t;
        Form2* f = t.app().form2();
        QCOMPARE(f->size(), QSize(286, 103));
        QVERIFY(f->Timer1->isActive());
        QCOMPARE(f->Timer1->interval(), 200);
        QVERIFY(f->Timer2->isActive());
        QCOMPARE(f->Timer2->interval(), 1);
        QCOMPARE(t.fake.windows.roles.value(f), QStringLiteral("Form2"));
        QCOMPARE(f->Label1->text(), QStringLiteral("Kestrelbar"));
        QCOMPARE(f->Label4->text(), QStringLiteral("Now Processing..."));
        QCOMPARE(f->Label1->textFormat(), Qt::PlainText);

        f->showSplash();
        QVERIFY(f->isVisible());
        QVERIFY(!t.app().existingForm1() || !t.app().existingForm1()->isVisible());

        // The splash goes and the bar comes with the first Timer1 tick, which is the last.
        QSignalSpy timer1(f->Timer1, &QTimer::timeout);
        QVERIFY(timer1.wait(1000));
        QVERIFY(!f->isVisible());
        QVERIFY(!f->Timer1->isActive());
        QVERIFY(t.app().existingForm1()->isVisible());
        QVERIFY(t.fake.tray.iconPresent);
        QVERIFY(!timer1.wait(400));
    }

    // The splash's 200 ms count from the program's start, what passed before the start-up
    // window was made included.
    void splashCountsFromTheStart_data() {
        QTest::addColumn<qint64>("age");
        QTest::addColumn<int>("interval");
        QTest::newRow("at once") << qint64(0) << 200;
        QTest::newRow("after loading") << qint64(30) << 170;
        QTest::newRow("a slow start") << qint64(250) << 0;
    }
    void splashCountsFromTheStart() {
        QFETCH(qint64, age);
        QFETCH(int, interval);
        TestApp t;
        t.app().ProgramAge = [age] { return age; };
        Form2* f = t.app().form2();
        QCOMPARE(f->Timer1->interval(), interval);
        QCOMPARE(f->Timer1->timerType(), Qt::PreciseTimer);
        QVERIFY(f->Timer1->isActive());
    }

    // What prepares the first tip and dialog touches nothing before the bar has been painted,
    // runs its steps from the event loop and is over once they are done.
    void warmUpWaitsForTheBarAndEnds() {
        TestApp t;
        Form2* f = t.app().form2();
        f->showSplash();
        QTest::qWait(50);
        QVERIFY(f->Timer1->isActive());
        QVERIFY(!f->warmUp().started());
        f->Timer1_Timer();
        QVERIFY(!f->warmUp().started());
        QTRY_VERIFY(f->warmUp().started());
        QVERIFY(t.app().existingForm1()->isVisible());
        QTRY_VERIFY(f->warmUp().finished());
        const std::size_t steps = f->warmUp().stepsRun();
        QVERIFY(steps > 0);
        // Showing the bar again starts nothing new.
        t.app().existingForm1()->hide();
        f->Timer1_Timer();
        QTest::qWait(50);
        QCOMPARE(f->warmUp().stepsRun(), steps);
    }

    // Without a notification area the program goes on all the same.
    void refusedIconStillShowsTheBar() {
        TestApp t;
        t.fake.tray.accept = false;
        Form2* f = running(t);
        QVERIFY(!f->isVisible());
        QVERIFY(!f->Timer1->isActive());
        QVERIFY(t.app().existingForm1()->isVisible());
        QCOMPARE(t.fake.tray.calls.size(), 1);
        QCOMPARE(t.ended, 0);
    }

    void iconEvents_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("raises");
        QTest::addColumn<bool>("menu");
        QTest::newRow("512 move") << 512 << false << false;
        QTest::newRow("513 left down") << 513 << false << false;
        QTest::newRow("514 left up") << 514 << false << false;
        QTest::newRow("515 left double-click") << 515 << true << false;
        QTest::newRow("516 right down") << 516 << false << true;
        QTest::newRow("517 right up") << 517 << false << false;
        QTest::newRow("518 right double-click") << 518 << false << false;
        QTest::newRow("519 middle down") << 519 << false << false;
        QTest::newRow("a real move over the splash") << 285 << false << false;
    }

    void iconEvents() {
        QFETCH(int, code);
        QFETCH(bool, raises);
        QFETCH(bool, menu);
        TestApp t;
        running(t);
        t.fake.windows.calls.clear();
        t.fake.cursor.pos = QPoint(100, 120);
        t.fake.tray.deliver(code);
        QCOMPARE(raised(t), raises);
        QMenu* m = t.app().form1()->Mn_ppmenu;
        QCOMPARE(m->isVisible(), menu);
        if (menu) {
            QCOMPARE(m->pos(), QPoint(100, 120));
            m->close();
        }
        QCOMPARE(t.ended, 0);
    }

    // Starting the program again while it runs brings this copy's bar forward, as the icon's
    // double-click does, and touches nothing else.
    void laterStartBringsTheBarForward() {
        TestApp t;
        running(t);
        t.fake.windows.calls.clear();
        t.fake.runningCopy.startAgain();
        QVERIFY(raised(t));
        QCOMPARE(t.fake.tray.calls.size(), 1);
        QCOMPARE(t.ended, 0);
    }

    // A close request from outside (log-off, a signal) deletes the icon with the same record and
    // ends the program without saving anything.
    void closeRequestRemovesIconAndSavesNothing() {
        TestApp t;
        Form2* f = running(t);
        t.app().CurPage = 7;
        t.app().form1()->move(120, 40);
        const QByteArray before = [&] {
            QFile file(t.store.location());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        const QByteArray record = f->TrayData;
        t.fake.closeRequests.request();
        QCOMPARE(t.ended, 1);
        QCOMPARE(t.fake.tray.calls.size(), 2);
        QCOMPARE(t.fake.tray.calls[1].message, Tray::kDelete);
        QCOMPARE(t.fake.tray.calls[1].record, record);
        QFile file(t.store.location());
        QCOMPARE(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), before);
        QCOMPARE(t.get(QStringLiteral("Settings"), QStringLiteral("DefPage"), QStringLiteral("-")),
                 QStringLiteral("-"));
    }
};

QTEST_MAIN(StartupWindowTest)
#include "test_startup_window.moc"
