// A session bus whose daemon was stopped still takes connections and then says nothing. The
// start must neither wait for it without end nor take it for a bus that works. Against a real
// dbus-daemon of its own, running and stopped.
#include "platform/linux/running_copy_linux.h"
#include "platform/linux/session_bus_probe_linux.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using kb::BusProbe;

Q_DECLARE_METATYPE(BusProbe)

class SilentBusTest : public QObject {
    Q_OBJECT
    QProcess daemon_;
    QByteArray address_;
    QTemporaryDir dir_;

    void setStopped(bool stopped) {
        ::kill(static_cast<pid_t>(daemon_.processId()), stopped ? SIGSTOP : SIGCONT);
    }

private slots:
    void initTestCase() {
        if (QStandardPaths::findExecutable("dbus-daemon").isEmpty()) QSKIP("no dbus-daemon here");
        daemon_.start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address"});
        QVERIFY(daemon_.waitForReadyRead(5000));
        address_ = daemon_.readLine().trimmed();
        QVERIFY(address_.startsWith("unix:"));
    }
    void cleanupTestCase() {
        if (daemon_.state() == QProcess::NotRunning) return;
        setStopped(false);
        daemon_.terminate();
        daemon_.waitForFinished(5000);
    }

    // "%s" stands for the daemon's own address.
    void probe_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<BusProbe>("expected");
        QTest::newRow("running") << "%s" << false << BusProbe::Answers;
        QTest::newRow("stopped") << "%s" << true << BusProbe::Silent;
        QTest::newRow("a dead socket first, then the stopped bus")
            << "unix:path=/nonexistent/bus;%s" << true << BusProbe::Silent;
        QTest::newRow("a dead socket alone fails fast on its own")
            << "unix:path=/nonexistent/bus" << true << BusProbe::Unknown;
        QTest::newRow("a transport that is not probed")
            << "tcp:host=localhost,port=1;%s" << true << BusProbe::Unknown;
    }
    void probe() {
        QFETCH(QString, address);
        QFETCH(bool, stopped);
        QFETCH(BusProbe, expected);
        setStopped(stopped);
        QElapsedTimer clock;
        clock.start();
        const BusProbe got =
            kb::probeBus(address.replace("%s", QString::fromUtf8(address_)).toStdString(), 300);
        const qint64 took = clock.elapsed();
        setStopped(false);
        QCOMPARE(got, expected);
        QVERIFY2(took < 1000, qPrintable(QString::number(took)));
    }

    // The path as the address syntax escapes it, and a listener that never takes the call.
    void probeReadsEscapesAndListenersThatNeverAccept() {
        const QString path = dir_.filePath("b,us");
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        QCOMPARE(::listen(fd, 0), 0);
        const std::string escaped =
            "unix:path=" + QString(path).replace(",", "%2c").toStdString() + ",guid=0";
        QCOMPARE(kb::probeBus(escaped, 200), BusProbe::Silent);
        ::close(fd);
    }

    // A bus that greeted the program and stopped after: the one-copy check still ends within
    // its deadline and lets the program run.
    void claimEndsWhenTheBusStopsAfterTheGreeting() {
        qputenv("DBUS_SESSION_BUS_ADDRESS", address_);
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        setStopped(true);
        kb::DBusRunningCopy copy;
        QElapsedTimer clock;
        clock.start();
        const auto claim = copy.claim();
        const qint64 took = clock.elapsed();
        setStopped(false);
        QCOMPARE(claim, kb::RunningCopy::Claim::First);
        QVERIFY2(took < 2000, qPrintable(QString::number(took)));
    }
};

QTEST_GUILESS_MAIN(SilentBusTest)
#include "test_silent_bus.moc"
