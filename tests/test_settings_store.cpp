// The store as the program and a second running copy see it: round trips through the file,
// changes made by another process, a store that cannot be read or written, and a writer killed
// at random moments.
#include "base/settings_store.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using kb::SettingsStore;

namespace {

// The helper has to be built into the same folder as this test. If it is not there, it cannot
// start and runHelper gives nothing.
QString helper() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/kb_store");
}

// Runs the helper program on a store file; its output, or nothing when it failed.
std::optional<QString> runHelper(const QString& file, const QStringList& args) {
    // A helper that does not start, runs past 20 seconds, crashes or exits with an error gives
    // nullopt. That is kept apart from empty output, which is the right answer for a key stored as
    // empty text.
    QProcess p;
    p.start(helper(), QStringList{file} + args);
    if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    // The output is not trimmed, so callers can compare line ends and outer blanks exactly.
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY in a helper returns from the helper alone: the test is marked as failed, but its caller
// carries on. The bytes reach the disk when f is closed at the end of the function.
void putFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Collects what is written to standard error while it lives.
class StderrCapture {
public:
    // The redirection is made on descriptor 2 itself, so it catches output whichever library
    // writes it. Flushing first sends text already buffered to the real standard error and not
    // into the capture.
    StderrCapture() {
        std::fflush(stderr);
        saved_ = dup(2);
        int fd = open(qPrintable(dir_.filePath(QStringLiteral("err"))), O_WRONLY | O_CREAT, 0600);
        // Descriptor 2 now refers to the file by itself, so the extra descriptor can be closed.
        dup2(fd, 2);
        close(fd);
    }
    // A failed check returns early from the test, and the destructor then still gives standard
    // error back.
    ~StderrCapture() { restore(); }
    // Asking for the text ends the capture; what is written later goes to the real standard error.
    QString text() {
        restore();
        return QString::fromLocal8Bit(fileBytes(dir_.filePath(QStringLiteral("err"))));
    }

private:
    // May run twice, from text() and again from the destructor. Setting saved_ to -1 turns the
    // second call into a no-op, so a closed descriptor is not used again.
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        saved_ = -1;
    }
    QTemporaryDir dir_;
    // The duplicate of the real standard error, or -1 when there is nothing to put back.
    int saved_ = -1;
};

} // namespace

class TestSettingsStore : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // The store file of the current test or data row, set by init() and removed by cleanup(),
    // within one folder shared by the whole run.
    QString file_;

private slots:
    // Qt Test calls this before each test function and each data row. The row's tag names the file
    // if there is one, as in "comma.conf", otherwise the function's name, so no row starts with
    // another's settings.
    void init() {
        file_ = dir_.filePath(QStringLiteral("%1.conf").arg(
            QTest::currentDataTag() ? QTest::currentDataTag() : QTest::currentTestFunction()));
    }
    void cleanup() { QFile::remove(file_); }

    void missingAndEmpty() {
        SettingsStore store(file_);
        QCOMPARE(store.read("Settings", "DefPage"), QString());
        QCOMPARE(store.read("Settings", "Key", "M"), QStringLiteral("M"));
        // Values are handled as text, so a default given as the number -1 comes back as "-1".
        QCOMPARE(store.read("Page1", "BtnColor1", -1), QStringLiteral("-1"));
        QVERIFY(store.write("Settings", "Key", ""));
        // Present with the empty text is not missing: the default does not apply.
        QCOMPARE(store.read("Settings", "Key", "M"), QString());
        // The comparison is with an optional holding empty text: the helper must succeed and print
        // nothing, which a failed run would not match.
        QCOMPARE(runHelper(file_, {"get", "Settings", "Key"}), std::optional<QString>(""));
    }

    void roundTrip_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "Settings"
                               << "FormTopMost"
                               << "1";
        QTest::newRow("non-ascii key") << "Settings" << QString::fromUtf8("窓X") << "-300";
        // The line ends must come back as CR LF, and the blank line at the end must not be lost.
        QTest::newRow("multi-line CR LF") << "Page3"
                                          << "Comment7"
                                          << "line 1\r\nline 2\r\n\r\n";
        QTest::newRow("japanese") << "Page1"
                                  << "AppName1" << QString::fromUtf8("メモ帳 ①");
        // QSettings reads an unquoted comma in an INI file as a list separator, so this text would
        // come back in pieces if it were not quoted.
        QTest::newRow("comma") << "Page1"
                               << "AppName2"
                               << "a, b,c";
        QTest::newRow("separators") << "Page1"
                                    << "AppPath3"
                                    << "x=1; y=\"2\"";
        // The backslash is the escape character in such a file, and the last one stands right at
        // the end of the value, where it could swallow what follows.
        QTest::newRow("backslashes") << "Settings"
                                     << "Folder"
                                     << "C:\\skins\\blue\\";
        // QSettings marks typed values with a leading @, so plain text that starts with one must
        // not be taken for such a value.
        QTest::newRow("leading at") << "Page1"
                                    << "Comment4"
                                    << "@Variant(nothing)";
        QTest::newRow("outer blanks") << "Page1"
                                      << "Comment5"
                                      << "  spaced  ";
        QTest::newRow("hash and brackets") << "Page20"
                                           << "Comment40"
                                           << "# [not a section]";
    }
    void roundTrip() {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        {
            // The first read uses the same store object. The block then ends its life, so the
            // helper below depends on the file alone.
            SettingsStore store(file_);
            QVERIFY(store.write(section, key, value));
            QCOMPARE(store.read(section, key), value);
        }
        // Another process reads exactly what was written.
        QCOMPARE(runHelper(file_, {"get", section, key}), std::optional<QString>(value));
    }

    void nonAsciiKeyIsEscapedInTheFile() {
        SettingsStore store(file_);
        store.write("Settings", QString::fromUtf8("窓Y"), "150");
        // The character 窓 is U+7A93 and is written as %U7A93, while the plain letter Y stays as it
        // is.
        QVERIFY(fileBytes(file_).contains("%U7A93Y=150"));
    }

    void secondProcessWriteSeenByNextRead() {
        SettingsStore store(file_);
        store.write("Settings", "CheckInterval", "50");
        // Reading 50 first matters: a store that held on to this value would repeat it after the
        // helper has written 75.
        QCOMPARE(store.read("Settings", "CheckInterval"), QStringLiteral("50"));
        QVERIFY(runHelper(file_, {"set", "Settings", "CheckInterval", "75"}));
        QCOMPARE(store.read("Settings", "CheckInterval"), QStringLiteral("75"));
        QVERIFY(runHelper(file_, {"set", "Settings", "Key", "Q"}));
        QCOMPARE(store.read("Settings", "Key"), QStringLiteral("Q"));
    }

    // Two stores in this process and the helper take turns on one file. A store that wrote back
    // its own older picture of the file would wipe out keys added by the others since.
    void interleavedWritersKeepEveryKey() {
        SettingsStore a(file_);
        SettingsStore b(file_);
        a.write("Page1", "AppName1", "one");
        b.write("Page1", "AppName2", "two");
        QVERIFY(runHelper(file_, {"set", "Page1", "AppName3", "three"}));
        a.write("Page1", "AppName4", "four");
        QVERIFY(runHelper(file_, {"set", "Page2", "AppName1", "five"}));
        b.write("Page1", "AppName1", "one again");
        // Read through the helper, so neither store can answer from its own memory. AppName1 must
        // hold the later of its two values.
        for (auto [section, key, value] : {std::tuple{"Page1", "AppName1", "one again"},
                                           {"Page1", "AppName2", "two"},
                                           {"Page1", "AppName3", "three"},
                                           {"Page1", "AppName4", "four"},
                                           {"Page2", "AppName1", "five"}})
            QCOMPARE(runHelper(file_, {"get", section, key}), std::optional<QString>(value));
    }

    // A store whose file cannot be created or read: reported once with the path, reads give
    // their defaults, nothing crashes. What the program writes stays in effect for the run.
    void unusableStore_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("parent is a file") << "parent";
        QTest::newRow("file is a folder") << "folder";
    }
    void unusableStore() {
        QFETCH(QString, kind);
        QString path;
        if (kind == "parent") {
            // The path needs "plain" to be a folder, but it is a file, so nothing can be created
            // below it.
            putFile(dir_.filePath("plain"), "x");
            path = dir_.filePath("plain/Kestrelbar.conf");
        } else {
            // A folder stands where the file should be, so the path exists but cannot be opened as
            // a file.
            path = dir_.filePath("folder.conf");
            QVERIFY(QDir().mkpath(path));
        }
        StderrCapture err;
        {
            SettingsStore store(path);
            QCOMPARE(store.read("Settings", "DefPage", "none"), QStringLiteral("none"));
            for (int i = 0; i < 3; ++i) {
                // The write reports failure, yet the read after it gives "3" and not the default:
                // the value lives on in memory. Three rounds give the store three chances to
                // repeat its message.
                QVERIFY(!store.write("Settings", "DefPage", "3"));
                QCOMPARE(store.read("Settings", "DefPage", "none"), QStringLiteral("3"));
            }
        }
        // Taken after the store is gone, so anything it said while being destroyed is counted too.
        const QString text = err.text();
        QCOMPARE(text.count(QStringLiteral("kestrelbar: settings store")), 1);
        QVERIFY2(text.contains(path), qPrintable(text));
    }

    // A hand-edited file that does not parse keeps every byte: rewriting it would drop the
    // lines the parser skipped. Once mended on disk, writes go through again.
    void unparsableFileIsNeverRewritten_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("line without equals") << QByteArray(
            "[Settings]\nFormTopMost=1\nmy note about this\n[Page1]\nAppPath1=/bin/true\n");
        // The test touches Settings alone, while the fault is in Page9. The store therefore has to
        // judge the whole file before writing, not just the section in use.
        QTest::newRow("fault in a section not read yet")
            << QByteArray("[Settings]\nFormTopMost=1\n[Page9]\nnote without equals\n");
        QTest::newRow("open section header") << QByteArray("[Settings\nFormTopMost=1\n");
        // The length is given because the text holds zero bytes, at which a plain conversion would
        // stop. The two lines make 25 bytes, the four odd ones 29, and the literal's own closing
        // zero 30.
        QTest::newRow("binary") << QByteArray("[Settings]\nFormTopMost=1\n\0\0\x01\xff", 30);
    }
    void unparsableFileIsNeverRewritten() {
        QFETCH(QByteArray, content);
        putFile(file_, content);
        StderrCapture err;
        SettingsStore store(file_);
        store.read("Settings", "FormTopMost");
        for (int i = 0; i < 3; ++i)
            QVERIFY(!store.write("Settings", "DefPage", "4"));
        // Compared byte for byte after three refused writes, so even a rewrite that kept the
        // settings but changed the layout would fail.
        QCOMPARE(fileBytes(file_), content);
        const QString text = err.text();
        QCOMPARE(text.count(QStringLiteral("does not parse")), 1);
        QVERIFY(text.contains(file_));

        // The same store object must notice the mended file; it may not go on refusing because of
        // the earlier fault.
        putFile(file_, "[Settings]\nFormTopMost=1\n");
        QVERIFY(store.write("Settings", "DefPage", "4"));
        QCOMPARE(store.read("Settings", "FormTopMost"), QStringLiteral("1"));
        QCOMPARE(runHelper(file_, {"get", "Settings", "DefPage"}), std::optional<QString>("4"));
    }

    void readsOfAnUnparsableFileStillGiveWhatParsed() {
        putFile(file_, "[Settings]\nFormTopMost=1\nstray line\n");
        // Keeps whatever the store says about the stray line out of the test's own output.
        StderrCapture err;
        SettingsStore store(file_);
        QCOMPARE(store.read("Settings", "FormTopMost"), QStringLiteral("1"));
        QCOMPARE(store.read("Settings", "Key", "M"), QStringLiteral("M"));
    }

    // A writer killed at random moments never leaves a file that does not parse, nor a key
    // holding anything but its old or its new value.
    void writerKilledAtRandomMoments() {
        auto* rng = QRandomGenerator::global();
        const QString section = QStringLiteral("Churn");
        // Lives across the kills, as the file does: each new writer is started on what the last
        // one left behind.
        long long lastRound = 0;
        for (int kill = 0; kill < 30; ++kill) {
            QProcess writer;
            writer.start(helper(), {file_, "churn"});
            QVERIFY(writer.waitForStarted(10000));
            // Waits 20 to 149 milliseconds, so that the kills fall at different points of a write.
            QTest::qSleep(20 + rng->bounded(130));
            ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
            QVERIFY(writer.waitForFinished(10000)); // reaped, so its lock file reads as stale

            // Read with plain QSettings and not with SettingsStore, so the file is judged without
            // the help of the code under test.
            QSettings check(file_, QSettings::IniFormat);
            QCOMPARE(check.status(), QSettings::NoError);
            if (check.value(section + "/Filler").isNull())
                continue; // killed before the first write landed
            // A file cut short could still parse; the full 50000 characters show that the long
            // value arrived whole.
            QCOMPARE(check.value(section + "/Filler").toString().size(), 50000);
            // Keys K0..K3 hold rounds n...n, n-1...n-1: a prefix at the newer round.
            QList<long long> rounds;
            // A key not yet written counts as round 0, so a kill in the middle of the first round,
            // as in 1, 1, 0, 0, passes the same checks as later ones.
            for (int k = 0; k < 4; ++k) {
                QString v = check.value(QStringLiteral("%1/K%2").arg(section).arg(k)).toString();
                if (v.isEmpty()) {
                    rounds.append(0);
                    continue;
                }
                QVERIFY2(v.startsWith('v'), qPrintable(v));
                bool ok = false;
                rounds.append(v.mid(1).toLongLong(&ok));
                QVERIFY2(ok, qPrintable(v));
            }
            const long long n = rounds.first();
            for (int k = 1; k < 4; ++k) {
                QVERIFY2(
                    rounds[k] == n || rounds[k] == n - 1,
                    qPrintable(QStringLiteral("K%1 at %2, K0 at %3").arg(k).arg(rounds[k]).arg(n)));
                // The keys are written in order, so the rounds may not rise from one key to the
                // next: 7, 7, 6, 6 is a round cut off halfway, while 7, 6, 7, 6 would mean that
                // K1's write was lost.
                QVERIFY(rounds[k] <= rounds[k - 1]);
            }
            QVERIFY(n >= lastRound); // nothing that reached the file was lost later
            lastRound = n;
        }
        qInfo("rounds written: %lld", lastRound);
        // If each writer were killed before its first write, the loop would skip its checks and
        // pass without testing anything.
        QVERIFY2(lastRound > 0, "the writer never got a round written");
    }
};

// These tests use no widgets, so a plain QCoreApplication is enough and no display is needed.
// helper() depends on that object for the application's folder.
QTEST_GUILESS_MAIN(TestSettingsStore)
#include "test_settings_store.moc"
