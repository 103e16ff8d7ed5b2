/*
 * Starts DBusActivatable entries through DesktopEntryLauncher and checks whether the bus or the
 * Exec line did the work, and what became of the launch feedback. initTestCase must come first: it
 * writes the service file, starts a private dbus-daemon and opens the connection that bus(true)
 * later finds by name. A test then writes an entry, puts the launcher on a bus through a Rig,
 * calls start and polls. The proof of a start is a file the started program leaves behind; the
 * proof of a failed one is the withdrawn count in RecordingFeedback.
 */
#include "platform/launch_feedback.h"
#include "platform/linux/desktop_entry_launch_linux.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace kb;

namespace {

// The hyphen is allowed in a bus name but not in an object path, so the object that goes with this
// name is /org/kestrelbar/Test_App, with an underscore.
const QString kService = QStringLiteral("org.kestrelbar.Test-App");

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened reads like an empty one, so callers wait until it exists first.
QString readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Gives each launch the same fixed ticket, so the tests can compare what a started program
// received with the literal id-1 and token-1.
class RecordingFeedback : public LaunchFeedback {
public:
    Ticket announce(const Item&) override {
        ++announced;
        return {QStringLiteral("id-1"), QStringLiteral("token-1")};
    }
    void withdraw(const Ticket& ticket) override {
        // A withdrawal with another id is not counted, so handing back the wrong ticket shows up
        // as a missing withdrawal.
        if (ticket.startupId == QLatin1String("id-1")) ++withdrawn;
    }
    int announced = 0;
    int withdrawn = 0;
};

// A launcher that reports its launch feedback to the test, on the given bus.
struct Rig {
    explicit Rig(const QDBusConnection& bus) {
        launcher.setFeedback(&feedback);
        // The bus has to be chosen before start is called, or the launch would not go to the one
        // the test means.
        launcher.activation().setConnection(bus);
    }
    // Declared before the launcher, and so destroyed after it: the launcher holds a pointer to
    // this object.
    RecordingFeedback feedback;
    DesktopEntryLauncher launcher;
};

// The test's bus, or one that never answers.
QDBusConnection bus(bool answering) {
    // The first form opens nothing. It looks up the connection initTestCase registered under that
    // name. The second tries a socket that does not exist and yields a connection that is not
    // connected.
    return answering ? QDBusConnection(QStringLiteral("kb-test-bus"))
                     : QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                     QStringLiteral("kb-no-bus"));
}

} // namespace

// DBusActivatable entries on a session bus of the test's own, whose only service is a small
// activatable application; the bus finds it through the service file in XDG_DATA_DIRS.
class TestDBusActivation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void activatesOnTheBus();
    void fallsBackToExec_data();
    void fallsBackToExec();
    void reportsWhenBothWaysFail_data();
    void reportsWhenBothWaysFail();

private:
    QString entry(const QString& fileName, const QByteArray& body);
    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
    // Numbers the output files (exec-1, exec-2 and so on), so that a row waiting for its file
    // cannot be satisfied by one an earlier row left.
    int launches_ = 0;
};

// The body follows the header directly, so its keys belong to [Desktop Entry], and Name=Test is
// what %c expands to. Reusing a file name overwrites the earlier entry. An empty path means the
// write failed.
QString TestDBusActivation::entry(const QString& fileName, const QByteArray& body) {
    const QString path = dir_.filePath(QStringLiteral("apps/") + fileName);
    return writeFile(path, "[Desktop Entry]\nType=Application\nName=Test\n" + body) ? path
                                                                                    : QString();
}

void TestDBusActivation::initTestCase() {
    QVERIFY(dir_.isValid());
    QDir root(dir_.path());
    QVERIFY(root.mkpath(QStringLiteral("share/dbus-1/services")));
    QVERIFY(root.mkpath(QStringLiteral("apps")));
    QVERIFY(root.mkpath(QStringLiteral("runtime")));
    const QString helper = QCoreApplication::applicationDirPath() + "/kb_activatable";
    QVERIFY(QFile::exists(helper));
    // The daemon runs this Exec command when a message is sent to the name while nobody owns it.
    // The arguments are the bus name, the object path and the file activatesOnTheBus waits for.
    QVERIFY(writeFile(dir_.filePath("share/dbus-1/services/" + kService + ".service"),
                      "[D-BUS Service]\nName=" + kService.toUtf8() + "\nExec=" + helper.toUtf8() +
                          " " + kService.toUtf8() + " /org/kestrelbar/Test_App " +
                          dir_.filePath(QStringLiteral("activated")).toUtf8() + "\n"));

    // A copy for the daemon alone. The data home and runtime folder lead into the temporary folder
    // too, so that services of the user running the test stay out.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_DIRS"), dir_.filePath(QStringLiteral("share")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir_.filePath(QStringLiteral("data-home")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.filePath(QStringLiteral("runtime")));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    daemon_.setProcessEnvironment(env);
    // Without --nofork the daemon would leave this process, and cleanupTestCase could no longer
    // stop it. The address comes on standard output, which QProcess reads.
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"),
                   QStringLiteral("--print-address=1")});
    QVERIFY2(daemon_.waitForStarted(5000), "dbus-daemon is not installed");
    // Goes on until a whole line is there. The wait returns false after five seconds without
    // output or when the daemon exits, which ends the loop and leaves the check below to fail on
    // an empty address.
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(5000)) {
    }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    QVERIFY(!address_.isEmpty());
    QVERIFY(QDBusConnection::connectToBus(address_, QStringLiteral("kb-test-bus")).isConnected());
    // What whoever started the bar left in its environment is never handed on.
    qputenv("DESKTOP_STARTUP_ID", "stale-id");
    // Both stale values are set after the daemon got its environment, so they can reach a program
    // this process starts itself. fallsBackToExec looks for them there.
    qputenv("XDG_ACTIVATION_TOKEN", "stale-token");
}

void TestDBusActivation::cleanupTestCase() {
    daemon_.terminate();
    if (!daemon_.waitForFinished(3000)) daemon_.kill();
}

// The bus starts the application and hands Activate the startup id and activation token;
// the Exec line is not run as well.
void TestDBusActivation::activatesOnTheBus() {
    // The Exec line is one that works, so running it by mistake would create this file.
    const QString exec = dir_.filePath(QStringLiteral("exec-activated"));
    const QString recorder = QCoreApplication::applicationDirPath() + "/kb_recorder";
    const QString path =
        entry(kService + ".desktop", "DBusActivatable=true\nStartupNotify=true\n"
                                     "Exec=" +
                                         recorder.toUtf8() + " " + exec.toUtf8() + "\n");
    Rig rig(bus(true));
    QString why;
    QVERIFY2(rig.launcher.start(path, QDir::rootPath(), &why), qPrintable(why));
    const QString activated = dir_.filePath(QStringLiteral("activated"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(activated), 10000);
    QCOMPARE(readFile(activated), QStringLiteral("activation-token=token-1\n"
                                                 "desktop-startup-id=id-1\n"));
    QTest::qWait(300); // the answer to Activate arrives
    QVERIFY(!QFile::exists(exec));
    QCOMPARE(rig.feedback.announced, 1);
    QCOMPARE(rig.feedback.withdrawn, 0);
}

void TestDBusActivation::fallsBackToExec_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("answering"); // the test's bus; else one that does not answer
    QTest::addColumn<bool>("notify");

    // The bus is up but knows no service of this name, so the launcher learns of the failure from
    // the reply.
    QTest::newRow("no service for the name") << "org.kestrelbar.Missing.desktop" << true << true;
    QTest::newRow("no session bus") << kService + ".desktop" << false << true;
    QTest::newRow("file name is no bus name") << "recorder.desktop" << true << true;
    QTest::newRow("no StartupNotify: no id, none inherited")
        << "org.kestrelbar.Missing.desktop" << true << false;
}

// The Exec line runs instead, with the startup id in its environment when the entry asked for
// launch feedback, and nothing is withdrawn.
void TestDBusActivation::fallsBackToExec() {
    QFETCH(QString, fileName);
    QFETCH(bool, answering);
    QFETCH(bool, notify);
    const QString out = dir_.filePath(QStringLiteral("exec-%1").arg(++launches_));
    const QString recorder = QCoreApplication::applicationDirPath() + "/kb_recorder";
    // %c becomes the entry's name, which the recorder notes as arg:Test.
    const QString path = entry(
        fileName, QByteArray("DBusActivatable=true\n") + (notify ? "StartupNotify=true\n" : "") +
                      "Exec=" + recorder.toUtf8() + " " + out.toUtf8() + " %c\n");
    Rig rig(bus(answering));
    QString why;
    QVERIFY2(rig.launcher.start(path, dir_.path(), &why), qPrintable(why));
    // The recorder renames its finished file into place, so once the file exists it is complete.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 10000);
    const QStringList lines = readFile(out).split(QLatin1Char('\n'));
    QVERIFY(lines.contains(QStringLiteral("arg:Test")));
    // The entry has no Path key, so the program runs in the folder given to start.
    QVERIFY(lines.contains("cwd:" + dir_.path()));
    // The recorder sorts the environment, so the two variables come in the order of the expected
    // list. Without StartupNotify the list must be empty, and a stale value from initTestCase
    // would show here.
    const QStringList handed = lines.filter(
        QRegularExpression(QStringLiteral("^env:(DESKTOP_STARTUP_ID|XDG_ACTIVATION_TOKEN)=")));
    const QStringList expected{"env:DESKTOP_STARTUP_ID=id-1", "env:XDG_ACTIVATION_TOKEN=token-1"};
    QCOMPARE(handed, notify ? expected : QStringList());
    QCOMPARE(rig.feedback.withdrawn, 0);
}

void TestDBusActivation::reportsWhenBothWaysFail_data() {
    QTest::addColumn<bool>("answering");
    QTest::newRow("the bus answers later") << true;
    QTest::newRow("no session bus") << false;
}

// Neither way starts it: the launch feedback is withdrawn, and the reason names both.
void TestDBusActivation::reportsWhenBothWaysFail() {
    QFETCH(bool, answering);
    const QString path = entry(QStringLiteral("org.kestrelbar.Missing.desktop"),
                               "DBusActivatable=true\nStartupNotify=true\nExec=no-such-program\n");
    Rig rig(bus(answering));
    QString why;
    // Sent to a bus that answers, the start is handed on; the failure comes later.
    QCOMPARE(rig.launcher.start(path, QDir::rootPath(), &why), answering);
    QTRY_COMPARE_WITH_TIMEOUT(rig.feedback.withdrawn, 1, 10000);
    // With a bus that answers, start has returned before the failure is known, so the reason can
    // be checked only in the other row.
    if (!answering) {
        QVERIFY2(why.contains(QLatin1String("no session bus")), qPrintable(why));
        QVERIFY2(why.contains(QLatin1String("no-such-program is not installed")), qPrintable(why));
    }
}

QTEST_MAIN(TestDBusActivation)
#include "test_dbus_activation.moc"
