// The starter behind every launch, against real processes: what the started program gets, that
// it is nobody's child of ours once started, and that a failed start says so.
#include "platform/linux/detached_start_linux.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

using kb::DetachedProgram;
using kb::startDetachedProgram;

namespace {

void writeFile(const QString& path, const QByteArray& body, bool executable) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(body);
    // Closing flushes the buffered bytes and drops the write handle. Linux refuses to execute a
    // file that is still open for writing (ETXTBSY).
    f.close();
    if (executable) f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
}

// No child of the test's is left, running or ended: nothing to reap.
bool noChildren() {
    // With WNOHANG, waitpid gives 0 while a child still runs and a pid for one that has ended;
    // only -1 with ECHILD means there is none.
    return waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD;
}

} // namespace

// Every row works in the same dir_, so files made by one row are still there for the next.
class TestDetachedStart : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private slots:
    void programGetsItsOwnStart_data() {
        QTest::addColumn<bool>("ownEnvironment");
        QTest::newRow("the bar's environment") << false;
        QTest::newRow("an environment of its own") << true;
    }
    void programGetsItsOwnStart() {
        QFETCH(bool, ownEnvironment);
        const QString marker = dir_.filePath("marker");
        // A marker left by the previous row would end the wait below at once, with the wrong
        // report.
        QFile::remove(marker);
        const QString work = dir_.filePath("work dir");
        QDir().mkpath(work);
        // Its directory, its arguments, its environment, its standard input, its parent and its
        // session (fields 4 and 6 of its stat line).
        const QString script = dir_.filePath("report");
        // The report is written under another name and then moved, so a marker that exists is
        // complete. $$ stays the script's own pid inside $(...), so /proc shows the script and not
        // readlink or cut. Splitting stat at blanks works because the name "report" has none.
        writeFile(script,
                  "#!/bin/sh\n"
                  "printf '%s\\n' \"$PWD\" \"$#\" \"$1\" \"$2\" \"${KB_PROBE-unset}\" "
                  "\"$(readlink /proc/$$/fd/0)\" \"$(cut -d' ' -f4,6 /proc/$$/stat)\" > '" +
                      marker.toUtf8() + ".tmp'\nmv '" + marker.toUtf8() + ".tmp' '" +
                      marker.toUtf8() + "'\n",
                  true);
        qputenv("KB_PROBE", "inherited");
        // Had a shell expanded the second argument, touch would have left PWNED in the work
        // directory.
        DetachedProgram what{script, {"two words", "$(touch PWNED)"}, work, std::nullopt};
        // PATH is given too, since the script looks up readlink, cut and mv through it.
        if (ownEnvironment) what.environment = QStringList{"KB_PROBE=own", "PATH=/usr/bin:/bin"};
        QString error;
        QVERIFY2(startDetachedProgram(what, &error), qPrintable(error));
        QVERIFY(noChildren());
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(marker); }, 10000));
        QFile f(marker);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The final newline would otherwise yield an eighth, empty part.
        const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines[0], work);
        QCOMPARE(lines[1], QStringLiteral("2"));
        QCOMPARE(lines[2], QStringLiteral("two words"));
        QCOMPARE(lines[3], QStringLiteral("$(touch PWNED)"));
        QCOMPARE(lines[4], ownEnvironment ? QStringLiteral("own") : QStringLiteral("inherited"));
        QCOMPARE(lines[5], QStringLiteral("/dev/null"));
        const QStringList parentAndSession = lines[6].split(' ');
        QCOMPARE(parentAndSession.size(), 2);
        QVERIFY(parentAndSession[0].toLongLong() != getpid());  // reparented away
        QVERIFY(parentAndSession[1].toLongLong() != getsid(0)); // a session of its own
        QVERIFY(!QFile::exists(work + "/PWNED"));
    }

    void failedStartSaysWhy_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("directory");
        QTest::newRow("missing") << "missing"
                                 << "";
        QTest::newRow("not on the path") << "kb-no-such-program-anywhere"
                                         << "";
        QTest::newRow("not executable") << "plain"
                                        << "";
        // execve refuses an executable text without "#!" (ENOEXEC), while a shell or execvp would
        // fall back to running it with sh.
        QTest::newRow("no interpreter line") << "bare"
                                             << "";
        QTest::newRow("no such directory") << "fine"
                                           << "gone";
    }
    void failedStartSaysWhy() {
        QFETCH(QString, program);
        QFETCH(QString, directory);
        writeFile(dir_.filePath("plain"), "#!/bin/sh\ntouch ran\n", false);
        writeFile(dir_.filePath("bare"), "touch ran\n", true);
        writeFile(dir_.filePath("fine"), "#!/bin/sh\ntouch ran\n", true);
        // A "kb-" name stays bare, to be searched for; the others become full paths in dir_.
        const QString path = program.startsWith("kb-") ? program : dir_.filePath(program);
        const QString work = directory.isEmpty() ? dir_.path() : dir_.filePath(directory);
        QString error;
        QVERIFY(!startDetachedProgram({path, {}, work, std::nullopt}, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(noChildren());
        // Gives a program started by mistake time to create "ran" before the checks look for it.
        QTest::qWait(50);
        QVERIFY(!QFile::exists(dir_.filePath("ran")));
        QVERIFY(!QFile::exists(work + "/ran"));
    }
};

QTEST_GUILESS_MAIN(TestDetachedStart)
#include "test_detached_start.moc"
