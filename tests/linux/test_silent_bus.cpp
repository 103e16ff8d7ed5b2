// A session bus whose daemon was stopped still takes connections and then says nothing, and a
// bus can stall at any point of its login and greeting. The start must neither wait for one
// without end nor take it for a bus that works. Against a real dbus-daemon of its own, running
// and stopped, and stand-ins that stall at each step.
#include "platform/linux/running_copy_linux.h"
#include "platform/linux/session_bus_probe_linux.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using kb::BusProbe;

Q_DECLARE_METATYPE(BusProbe)

namespace {

// Where a stand-in bus stalls.
enum class Stall {
    Login,      // takes the connection, never answers the login
    Hello,      // logs the client in, never answers Hello
    LateLogin,  // logs it in after 550 ms, never answers Hello
    Dribble,    // sends its login answer one byte every 500 ms
    AfterHello, // answers Hello after 550 ms, then nothing more
};

// The bus's answer to Hello (serial 1), naming the client ":1.1".
QByteArray helloReply() {
    const auto pad = [](QByteArray& b) {
        while (b.size() % 8)
            b.append('\0');
    };
    const auto u32 = [](QByteArray& b, quint32 v) {
        for (int i = 0; i < 4; ++i)
            b.append(char((v >> (8 * i)) & 0xff));
    };
    const auto field = [&u32](QByteArray& b, char code, char type, const QByteArray& v) {
        b.append(code).append('\1').append(type).append('\0');
        if (type == 'u') return u32(b, 1);
        u32(b, quint32(v.size()));
        b.append(v).append('\0');
    };
    QByteArray fields;
    field(fields, 5, 'u', {}); // the reply's serial: 1
    field(fields, 6, 's', ":1.1");
    pad(fields);
    field(fields, 7, 's', "org.freedesktop.DBus");
    pad(fields);
    fields.append("\x08\x01g\0\x01s\0", 7);
    QByteArray body;
    u32(body, 4);
    body.append(":1.1").append('\0');
    QByteArray message("l\2\1\1");
    u32(message, quint32(body.size()));
    u32(message, 1);
    u32(message, quint32(fields.size()));
    message.append(fields);
    pad(message);
    return message + body;
}

// A bus stand-in on a socket of its own, answering each connection in its own way.
class StandInBus {
public:
    // kind: "path", "abstract" or "tcp".
    StandInBus(const QString& kind, const QString& folder, Stall stall) : stall_(stall) {
        if (kind == QLatin1String("tcp")) {
            fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in in{};
            in.sin_family = AF_INET;
            in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            ::bind(fd_, reinterpret_cast<sockaddr*>(&in), sizeof in);
            socklen_t length = sizeof in;
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&in), &length);
            address_ = QStringLiteral("tcp:host=127.0.0.1,port=%1").arg(ntohs(in.sin_port));
        } else {
            fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un un{};
            un.sun_family = AF_UNIX;
            const QByteArray name =
                kind == QLatin1String("abstract")
                    ? QByteArray("kb-stand-in-") + QByteArray::number(::getpid())
                    : QFile::encodeName(folder + QStringLiteral("/bus"));
            const bool abstract = kind == QLatin1String("abstract");
            memcpy(un.sun_path + (abstract ? 1 : 0), name.constData(), size_t(name.size()));
            const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + (abstract ? 1 : 0) +
                                          size_t(name.size()) + (abstract ? 0 : 1));
            if (!abstract) ::unlink(name.constData());
            ::bind(fd_, reinterpret_cast<sockaddr*>(&un), length);
            address_ = QStringLiteral("unix:%1=%2").arg(kind, QString::fromUtf8(name));
        }
        ::listen(fd_, 8);
        thread_ = std::thread([this] { serve(); });
    }
    ~StandInBus() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    QString address() const { return address_; }

private:
    void serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            answer(client);
            ::close(client);
        }
    }
    bool wait(int ms) {
        for (int i = 0; i < ms / 10 && !stop_; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return !stop_;
    }
    // Reads the login line, then stalls where it was told to, until the probe gives up.
    void answer(int client) {
        const auto line = [client] {
            QByteArray in;
            char c;
            while (!in.endsWith("\r\n") && ::recv(client, &c, 1, 0) == 1)
                in += c;
        };
        const auto say = [client](const QByteArray& text) {
            ::send(client, text.constData(), size_t(text.size()), MSG_NOSIGNAL);
        };
        line();
        const QByteArray ok = "OK 0123456789abcdef0123456789abcdef\r\n";
        switch (stall_) {
        case Stall::Login:
            break;
        case Stall::Hello:
        case Stall::AfterHello:
            say(ok);
            line(); // the question about file descriptors
            say("AGREE_UNIX_FD\r\n");
            line(); // BEGIN, and the calls after it
            if (stall_ == Stall::AfterHello && wait(550)) say(helloReply());
            break;
        case Stall::LateLogin:
            if (wait(550)) say(ok);
            break;
        case Stall::Dribble:
            for (const char byte : ok) {
                if (!wait(500)) break;
                ::send(client, &byte, 1, MSG_NOSIGNAL);
            }
            break;
        }
        pollfd p{client, POLLRDHUP, 0};
        while (!stop_ && ::poll(&p, 1, 20) == 0) {
        }
    }

    Stall stall_;
    int fd_ = -1;
    QString address_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace

Q_DECLARE_METATYPE(Stall)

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
        QTest::newRow("a tcp port nobody listens on, then the stopped bus")
            << "tcp:host=127.0.0.1,port=1;%s" << true << BusProbe::Silent;
        QTest::newRow("a tcp port nobody listens on alone")
            << "tcp:host=127.0.0.1,port=1" << false << BusProbe::Unknown;
        QTest::newRow("a program that never speaks, started to reach the bus")
            << "unixexec:path=/bin/sleep,argv1=30" << false << BusProbe::Silent;
        QTest::newRow("a transport the library does not know, then the running bus")
            << "nosuch:x=1;%s" << false << BusProbe::Answers;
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

    // Stalls at every step before the Hello reply, on every kind of socket, are each a bus
    // that does not answer: none may pass for one that does.
    void probeStandIn_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Stall>("stall");
        QTest::newRow("path, the login") << "path" << Stall::Login;
        QTest::newRow("path, the Hello") << "path" << Stall::Hello;
        QTest::newRow("path, a late login, no Hello") << "path" << Stall::LateLogin;
        QTest::newRow("path, a byte every 500 ms") << "path" << Stall::Dribble;
        QTest::newRow("path, Hello answered after 550 ms, then nothing")
            << "path" << Stall::AfterHello;
        QTest::newRow("abstract, the Hello") << "abstract" << Stall::Hello;
        QTest::newRow("tcp, the login") << "tcp" << Stall::Login;
        QTest::newRow("tcp, the Hello") << "tcp" << Stall::Hello;
    }
    void probeStandIn() {
        QFETCH(QString, kind);
        QFETCH(Stall, stall);
        StandInBus bus(kind, dir_.path(), stall);
        QElapsedTimer clock;
        clock.start();
        const BusProbe got = kb::probeBus(bus.address().toStdString(), 600);
        const qint64 took = clock.elapsed();
        QCOMPARE(got, BusProbe::Silent);
        QVERIFY2(took < 1000, qPrintable(QString::number(took)));
    }

    // A bus over tcp logs in with a cookie, which the library does itself: a working one is
    // taken for one.
    void probeTcpBusThatWorks() {
        QTemporaryDir home;
        const QString config = home.filePath(QStringLiteral("tcp.conf"));
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<busconfig><type>session</type>"
                   "<listen>tcp:host=127.0.0.1,bind=127.0.0.1,port=0</listen>"
                   "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                   "<allow eavesdrop=\"true\"/>"
                   "<allow own=\"*\"/></policy></busconfig>\n");
        file.close();
        const QByteArray savedHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path())); // the cookies' folder, for both sides
        QProcess daemon;
        daemon.start("dbus-daemon", {"--config-file=" + config, "--nofork", "--print-address"});
        const bool started = daemon.waitForReadyRead(5000);
        const QByteArray address = daemon.readLine().trimmed();
        const BusProbe got = kb::probeBus(address.toStdString(), 600);
        daemon.terminate();
        daemon.waitForFinished(5000);
        qputenv("HOME", savedHome);
        QVERIFY(started);
        QVERIFY(address.startsWith("tcp:"));
        QCOMPARE(got, BusProbe::Answers);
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
