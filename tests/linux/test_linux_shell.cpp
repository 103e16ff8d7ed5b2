// "open" on Linux against real processes: programs start directly, without a shell between,
// in the directory handed over; everything else goes to the opener, never as an option.
#include "platform/linux/shell_linux.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using kb::LinuxShell;

namespace {

// The file is closed before its permissions change and before a test starts it, because Linux
// refuses to execute a file that is still open for writing. A failed open marks the running test
// as failed but returns from this helper only, so the calling test goes on.
void writeScript(const QString& path, const QByteArray& body, bool executable = true) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(body);
    f.close();
    if (executable) f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
}

// The lines a started script left behind, waiting a bounded time for them.
QStringList waitForLines(const QString& path) {
    QFile f(path);
    // The shell creates the redirected file empty before printf fills it, so existence alone is
    // not enough and the size is checked too. On a timeout the empty list makes the caller's
    // comparison fail.
    if (!QTest::qWaitFor([&] { return f.exists() && f.size() > 0; }, 10000)) return {};
    QTest::qWait(50); // let the writer finish its lines
    f.open(QIODevice::ReadOnly);
    // Each output ends in a newline, so the last part is empty and is dropped. An empty argument
    // would vanish the same way, which is why the opener script also prints the argument count.
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

// Each test gives a small script to the shell object and learns from the file it writes what ran,
// where and with which arguments. init() runs before every test and every data row, so none sees
// files left by another.
class TestLinuxShell : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    LinuxShell shell_;
    QString opened_;

private slots:
    void init() {
        // Output left from an earlier row would satisfy waitForLines() at once with stale lines.
        // The folder itself goes too and is made again under the same path, which dir_ still
        // removes at the end.
        QDir(dir_.path()).removeRecursively();
        QDir().mkpath(dir_.path());
        QDir().mkpath(dir_.filePath("work"));
        opened_ = dir_.filePath("opened");
        // Stands for xdg-open: notes its working directory and its arguments.
        writeScript(dir_.filePath("opener"),
                    "#!/bin/sh\nprintf '%s\\n' \"$PWD\" \"$#\" \"$@\" > '" + opened_.toUtf8() +
                        "'\n");
        // Set anew each time because shell_ outlives a single test and
        // missingOpenerIsReportedAsFailure() points it at a path that does not exist.
        shell_.opener = dir_.filePath("opener");
    }

    // Names that a shell would take apart. Unquoted, "a; touch PWNED; b.sh" would be three
    // commands, and the second would leave a file PWNED behind.
    void programStartsAsThatFileOnly_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("spaces") << "my launcher.sh";
        QTest::newRow("quotes") << "it's \"quoted\".sh";
        QTest::newRow("command substitution") << "$(touch PWNED)`touch PWNED`.sh";
        QTest::newRow("semicolon") << "a; touch PWNED; b.sh";
        QTest::newRow("leading dash") << "-rf";
        QTest::newRow("japanese") << QString::fromUtf8("起動 ①.sh");
    }
    void programStartsAsThatFileOnly() {
        QFETCH(QString, name);
        const QString marker = dir_.filePath("marker");
        const QString program = dir_.filePath(name);
        // The odd name is kept out of the script text; the script reports it through $0, which for
        // a directly started script is the path it was started by.
        writeScript(program, "#!/bin/sh\nprintf '%s\\n' \"$PWD\" \"$#\" \"$0\" > '" +
                                 marker.toUtf8() + "'\n");
        const QString work = dir_.filePath("work");
        QVERIFY(shell_.execute(nullptr, "open", program, work));
        const QStringList lines = waitForLines(marker);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], work);                // the directory handed over
        QCOMPARE(lines[1], QStringLiteral("0")); // no arguments
        QCOMPARE(lines[2], program);
        // A shell in between would create PWNED in its own working directory, so both the
        // program's folder and the directory handed over are checked.
        QVERIFY(!QFile::exists(dir_.filePath("PWNED")));
        QVERIFY(!QFile::exists(dir_.filePath("work/PWNED")));
        QVERIFY(!QFile::exists(opened_));
    }

    // The tool exists only in "work", so the start succeeds only if the name is resolved against
    // the directory handed over, not that of the test process. The dash must not turn it into an
    // option.
    void relativeProgramIsFoundInTheDirectory() {
        const QString marker = dir_.filePath("marker");
        writeScript(dir_.filePath("work/-tool"), "#!/bin/sh\npwd > '" + marker.toUtf8() + "'\n");
        QVERIFY(shell_.execute(nullptr, "open", "-tool", dir_.filePath("work")));
        QCOMPARE(waitForLines(marker), QStringList{dir_.filePath("work")});
    }

    // The toolkit leaves the token of the icon's last activation (and the bar may have
    // inherited its own start's feedback) in the bar's environment; a program, or the opener,
    // started from the bar gets neither.
    void noStaleLaunchFeedbackIsHandedOn_data() {
        QTest::addColumn<bool>("program");
        QTest::newRow("a program") << true;
        QTest::newRow("the opener") << false;
    }
    void noStaleLaunchFeedbackIsHandedOn() {
        QFETCH(bool, program);
        const QString marker = dir_.filePath("marker");
        // Without a colon, ${NAME-unset} gives "unset" only if the variable does not exist. One
        // that was merely emptied would print "id=" and fail, so the variables have to be removed.
        const QByteArray body = "#!/bin/sh\nprintf '%s\\n' \"id=${DESKTOP_STARTUP_ID-unset}\" "
                                "\"token=${XDG_ACTIVATION_TOKEN-unset}\" > '" +
                                marker.toUtf8() + "'\n";
        writeScript(dir_.filePath("tool"), body);
        // Replaces the opener from init() with the same body as the tool, so whichever of the two
        // starts reports to the same marker.
        writeScript(shell_.opener, body);
        writeScript(dir_.filePath("notes.txt"), "text", false);
        qputenv("DESKTOP_STARTUP_ID", "stale-id");
        qputenv("XDG_ACTIVATION_TOKEN", "stale-token");
        const bool started = shell_.execute(
            nullptr, "open", dir_.filePath(program ? "tool" : "notes.txt"), dir_.filePath("work"));
        // Cleared before the first check, since a failing QVERIFY returns at once and would leave
        // the variables set for later tests.
        qunsetenv("DESKTOP_STARTUP_ID");
        qunsetenv("XDG_ACTIVATION_TOKEN");
        QVERIFY(started);
        QCOMPARE(waitForLines(marker), (QStringList{"id=unset", "token=unset"}));
    }

    // A bare name is looked up in PATH only when the working directory has no such file; a
    // name with a slash never is. Whatever starts, starts directly.
    void bareNameIsLookedUpInThePath_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("inWork"); // file made in the working directory, or none
        QTest::addColumn<QString>("inPath"); // file made in the PATH folder, or none
        QTest::addColumn<bool>("pathExecutable");
        QTest::addColumn<QString>("expected"); // "%T"-relative program that ran, empty: none
        QTest::newRow("on the path") << "tool"
                                     << ""
                                     << "tool" << true << "%T/bin/tool";
        QTest::newRow("the directory wins") << "tool"
                                            << "tool"
                                            << "tool" << true << "%T/work/tool";
        QTest::newRow("not executable") << "tool"
                                        << ""
                                        << "tool" << false << "";
        QTest::newRow("nowhere") << "no-such-tool"
                                 << ""
                                 << "" << true << "";
        // bin/sub/tool exists and is executable, so joining the name to the PATH folder would find
        // it. Expecting no start shows that PATH is not consulted.
        QTest::newRow("a slash keeps it relative") << "sub/tool"
                                                   << ""
                                                   << "sub/tool" << true << "";
    }
    void bareNameIsLookedUpInThePath() {
        QFETCH(QString, name);
        QFETCH(QString, inWork);
        QFETCH(QString, inPath);
        QFETCH(bool, pathExecutable);
        QFETCH(QString, expected);
        const QString marker = dir_.filePath("marker");
        const QByteArray body =
            "#!/bin/sh\nprintf '%s\\n' \"$PWD\" \"$0\" > '" + marker.toUtf8() + "'\n";
        const QString bin = dir_.filePath("bin"), work = dir_.filePath("work");
        QDir().mkpath(bin + "/sub");
        if (!inWork.isEmpty()) writeScript(work + "/" + inWork, body);
        if (!inPath.isEmpty()) writeScript(bin + "/" + inPath, body, pathExecutable);
        const QByteArray oldPath = qgetenv("PATH");
        // Only the test's own folder is searched, so an installed program called "tool" cannot
        // change the result. The script names its interpreter by absolute path and does not need
        // PATH to find it.
        qputenv("PATH", QFile::encodeName(bin));
        const bool started = shell_.execute(nullptr, "open", name, work);
        qputenv("PATH", oldPath);
        QCOMPARE(started, !expected.isEmpty());
        if (expected.isEmpty()) {
            // Absence can only be judged after some time: a program started by mistake needs a
            // moment to write its marker.
            QTest::qWait(100);
            QVERIFY(!QFile::exists(marker));
        } else {
            QCOMPARE(waitForLines(marker),
                     (QStringList{work, QString(expected).replace("%T", dir_.path())}));
        }
        QVERIFY(!QFile::exists(opened_));
    }

    // Documents, folders, addresses and executables that are no program go to the opener, as
    // one argument that never starts with '-'.
    void othersGoToTheOpener_data() {
        QTest::addColumn<QString>("file");       // relative to the working directory "work"
        QTest::addColumn<QByteArray>("content"); // empty: none is created
        QTest::addColumn<bool>("executable");
        QTest::addColumn<QString>("argument"); // "%T" stands for the temporary folder
        QTest::newRow("document") << "notes.txt" << QByteArray("hello") << false
                                  << "%T/work/notes.txt";
        QTest::newRow("leading dash")
            << "-notes.txt" << QByteArray("x") << false << "%T/work/-notes.txt";
        QTest::newRow("looks like an address")
            << "todo:today" << QByteArray("x") << false << "%T/work/todo:today";
        QTest::newRow("executable bit, no program")
            << "photo.jpg" << QByteArray("\xff\xd8\xff") << true << "%T/work/photo.jpg";
        QTest::newRow("folder") << "." << QByteArray() << false << "%T/work";
        QTest::newRow("address") << "https://example.org/a b?c=$(x)" << QByteArray() << false
                                 << "https://example.org/a b?c=$(x)";
        QTest::newRow("mail") << "mailto:someone@example.org" << QByteArray() << false
                              << "mailto:someone@example.org";
    }
    void othersGoToTheOpener() {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(bool, executable);
        QFETCH(QString, argument);
        const QString work = dir_.filePath("work");
        if (!content.isEmpty()) writeScript(work + "/" + file, content, executable);
        QVERIFY(shell_.execute(nullptr, "open", file, work));
        const QStringList lines = waitForLines(opened_);
        // For "notes.txt" the lines are the work folder, "1" and the full path of the file. If the
        // address with a space were split, the count would be 2.
        QCOMPARE(lines, (QStringList{work, "1", QString(argument).replace("%T", dir_.path())}));
    }

    void missingFileOpensNothing() {
        QVERIFY(!shell_.execute(nullptr, "open", dir_.filePath("gone.txt"), dir_.path()));
        QVERIFY(!shell_.execute(nullptr, "open", "", dir_.path()));
        QTest::qWait(100);
        QVERIFY(!QFile::exists(opened_));
    }

    // Nothing but a regular file or a folder is handed on: a reader of a FIFO blocks for good.
    void specialFilesOpenNothing_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO desktop entry") << "fifo:app.desktop";
        QTest::newRow("FIFO document") << "fifo:notes.txt";
        QTest::newRow("link to a FIFO") << "link:app.desktop";
        QTest::newRow("socket") << "socket:bus";
        QTest::newRow("device") << "device:/dev/null";
    }
    void specialFilesOpenNothing() {
        QFETCH(QString, kind);
        // Splits at the first colon: "device:/dev/null" gives "device" and "/dev/null".
        const QString how = kind.section(':', 0, 0), name = kind.section(':', 1);
        const QString path = how == "device" ? name : dir_.filePath(name);
        int socketFd = -1;
        if (how == "fifo" || how == "link") {
            // For a link the FIFO is called "target" and the tested path only points to it, so the
            // kind must be judged after following the link.
            const QString fifo = dir_.filePath(how == "link" ? "target" : name);
            QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
            if (how == "link") QVERIFY(QFile::link(fifo, path));
        } else if (how == "socket") {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // sun_path is a small fixed array. The copy is cut to fit and always terminated, so
            // the temporary path has to be short for the socket to appear at the tested path.
            qstrncpy(address.sun_path, QFile::encodeName(path).constData(),
                     sizeof address.sun_path);
            socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            QVERIFY(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
        }
        const bool opened = shell_.execute(nullptr, "open", path, dir_.path());
        // Closed before the result is checked, because a failing QVERIFY would return and leave
        // the descriptor open.
        if (socketFd >= 0) ::close(socketFd);
        QVERIFY(!opened);
        QTest::qWait(100);
        QVERIFY(!QFile::exists(opened_));
    }

    void missingOpenerIsReportedAsFailure() {
        // The document exists, so the missing opener is the only reason left for execute() to
        // return false.
        writeScript(dir_.filePath("doc.txt"), "x", false);
        shell_.opener = dir_.filePath("no-such-opener");
        QVERIFY(!shell_.execute(nullptr, "open", dir_.filePath("doc.txt"), dir_.path()));
    }
};

// Provides an application object without a GUI, so the tests run without a display. The moc
// include below is needed because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestLinuxShell)
#include "test_linux_shell.moc"
