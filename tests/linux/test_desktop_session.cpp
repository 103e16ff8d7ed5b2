// How the program settles its desktop session before the toolkit starts: which Qt platform it
// runs on, and the bus name that marks the running copy of a user on a display.
#include "platform/linux/desktop_session_linux.h"
#include "platform/platform.h"

#include <QDBusConnection>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using kb::PluginChoice;
using kb::SessionFacts;

Q_DECLARE_METATYPE(PluginChoice)

class DesktopSessionTest : public QObject {
    Q_OBJECT

private slots:
    void plugin_data() {
        QTest::addColumn<QString>("qpa");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<QString>("display");
        QTest::addColumn<bool>("xAnswers");
        QTest::addColumn<PluginChoice>("choice");
        QTest::addColumn<bool>("probed");
        QTest::newRow("Wayland session with Xwayland") << ""
                                                       << "wayland"
                                                       << "wayland-0"
                                                       << ":0" << true << PluginChoice::Xcb << true;
        QTest::newRow("compositor without a session type")
            << ""
            << ""
            << "wayland-1"
            << ":1" << true << PluginChoice::Xcb << true;
        QTest::newRow("DISPLAY set but no server answers")
            << ""
            << "wayland"
            << "wayland-0"
            << ":0" << false << PluginChoice::WaylandOnly << true;
        QTest::newRow("no Xwayland at all") << ""
                                            << "wayland"
                                            << "wayland-0"
                                            << "" << true << PluginChoice::WaylandOnly << false;
        QTest::newRow("the user's wayland wins") << "wayland"
                                                 << "wayland"
                                                 << "wayland-0"
                                                 << ":0" << true << PluginChoice::Leave << false;
        QTest::newRow("the user's offscreen wins") << "offscreen"
                                                   << ""
                                                   << ""
                                                   << "" << false << PluginChoice::Leave << false;
        QTest::newRow("X11 session with a nested compositor")
            << ""
            << "x11"
            << "wayland-0"
            << ":0" << true << PluginChoice::Leave << false;
        QTest::newRow("plain X11") << ""
                                   << ""
                                   << ""
                                   << ":0" << true << PluginChoice::Leave << false;
    }

    // An X server is probed only in a Wayland session that names one: the probe costs a
    // connection and may start an on-demand Xwayland.
    void plugin() {
        QFETCH(QString, qpa);
        QFETCH(QString, type);
        QFETCH(QString, wayland);
        QFETCH(QString, display);
        QFETCH(bool, xAnswers);
        QFETCH(PluginChoice, choice);
        QFETCH(bool, probed);
        const SessionFacts facts{qpa.toStdString(), type.toStdString(), wayland.toStdString(),
                                 display.toStdString()};
        bool asked = false;
        QCOMPARE(kb::choosePlugin(facts,
                                  [&] {
                                      asked = true;
                                      return xAnswers;
                                  }),
                 choice);
        QCOMPARE(asked, probed);
    }

    void runningCopyName_data() {
        QTest::addColumn<QStringList>("first"); // uid, platform, DISPLAY, WAYLAND_DISPLAY
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<bool>("same");
        QTest::newRow("screen number") << QStringList{"1000", "xcb", ":0", ""}
                                       << QStringList{"1000", "xcb", ":0.0", ""} << true;
        QTest::newRow("unix host") << QStringList{"1000", "xcb", "unix:0", ""}
                                   << QStringList{"1000", "xcb", ":0", ""} << true;
        QTest::newRow("Wayland ignored on X11")
            << QStringList{"1000", "xcb", ":0", "wayland-0"}
            << QStringList{"1000", "xcb", ":0", "wayland-1"} << true;
        QTest::newRow("Wayland default socket")
            << QStringList{"1000", "wayland", ":0", ""}
            << QStringList{"1000", "wayland", "", "wayland-0"} << true;
        QTest::newRow("another display") << QStringList{"1000", "xcb", ":0", ""}
                                         << QStringList{"1000", "xcb", ":10", ""} << false;
        QTest::newRow("display 1.0 is not 10") << QStringList{"1000", "xcb", ":1.0", ""}
                                               << QStringList{"1000", "xcb", ":10", ""} << false;
        QTest::newRow("another user") << QStringList{"1000", "xcb", ":0", ""}
                                      << QStringList{"1001", "xcb", ":0", ""} << false;
        QTest::newRow("remote host") << QStringList{"1000", "xcb", "host.example:0", ""}
                                     << QStringList{"1000", "xcb", ":0", ""} << false;
        QTest::newRow("Wayland through its EGL plugin")
            << QStringList{"1000", "wayland", "", "wayland-0"}
            << QStringList{"1000", "wayland-egl", "", "wayland-0"} << true;
        QTest::newRow("Wayland socket with odd characters")
            << QStringList{"1000", "wayland", "", "wayland-0"}
            << QStringList{"1000", "wayland", "", "/run/user/1000/wayland.0"} << false;
    }

    // Both names are valid bus names (else the claim fails and every start runs a bar), and
    // they are equal exactly when both starts are on one display for one user.
    void runningCopyName() {
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(bool, same);
        auto name = [](const QStringList& f) {
            return kb::runningCopyName(f[0].toUInt(), f[1], f[2], f[3]);
        };
        static const QRegularExpression valid(
            QStringLiteral("^[A-Za-z_-][A-Za-z0-9_-]*(\\.[A-Za-z_-][A-Za-z0-9_-]*)+$"));
        for (const QString& n : {name(first), name(second)}) {
            QVERIFY2(valid.match(n).hasMatch(), qPrintable(n));
            QVERIFY(n.size() <= 255);
        }
        QCOMPARE(name(first) == name(second), same);
    }

    // Without a session bus the D-Bus library would start one for the display that outlives
    // the program. A bus that is there (in the environment or as the user's own socket) is left
    // alone, and the programs the bar starts never see the stand-in address. One process: the
    // library reads the address once, so the steps run in this order.
    void busAutolaunchHeldBack() {
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        std::string line;
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));

        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
        kb::prepareSession(&line);
        QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), QByteArray("unix:path=/nonexistent/bus"));

        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        const QByteArray socketPath = QFile::encodeName(runtime.filePath(QStringLiteral("bus")));
        const int userBus = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, socketPath.constData(), sizeof address.sun_path);
        QCOMPARE(::bind(userBus, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        kb::prepareSession(&line);
        QVERIFY(!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"));
        ::close(userBus);
        ::unlink(socketPath.constData());

        kb::prepareSession(&line);
        QVERIFY(!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"));
        kb::settleSession();
        QVERIFY(!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"));
        QVERIFY(!QDBusConnection::sessionBus().isConnected());
        // The platform the user chose stays for the programs the bar starts.
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("offscreen"));
    }
};

QTEST_GUILESS_MAIN(DesktopSessionTest)
#include "test_desktop_session.moc"
