// The store as the program and a second running copy see it: round trips through the file,
// changes made by another process, a store that cannot be read or written, and a writer killed
// at random moments in the middle of the user actions that write it.
#include "base/ini_file_store.h"
#include "base/settings_store.h"
#include "system/user_folders.h"
#include "tests/support/store_rounds.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <numeric>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using kb::SettingsStore;

namespace {

QString helper() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/kb_store");
}

// Runs the helper program on a store file; its output, or nothing when it failed.
std::optional<QString> runHelper(const QString& file, const QStringList& args) {
    QProcess p;
    p.start(helper(), QStringList{file} + args);
    if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput());
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void putFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Collects what is written to standard error while it lives.
class StderrCapture {
public:
    StderrCapture() {
        std::fflush(stderr);
        saved_ = dup(2);
        int fd = open(qPrintable(dir_.filePath(QStringLiteral("err"))), O_WRONLY | O_CREAT, 0600);
        dup2(fd, 2);
        close(fd);
    }
    ~StderrCapture() { restore(); }
    QString text() {
        restore();
        return QString::fromLocal8Bit(fileBytes(dir_.filePath(QStringLiteral("err"))));
    }

private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        saved_ = -1;
    }
    QTemporaryDir dir_;
    int saved_ = -1;
};

} // namespace

class TestIniFileStore : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString file_;

private slots:
    void init() {
        file_ = dir_.filePath(QStringLiteral("%1.conf").arg(
            QTest::currentDataTag() ? QTest::currentDataTag() : QTest::currentTestFunction()));
    }
    void cleanup() { QFile::remove(file_); }

    void missingAndEmpty() {
        SettingsStore store(file_);
        QCOMPARE(store.read("Settings", "DefPage"), QString());
        QCOMPARE(store.read("Settings", "Key", "M"), QStringLiteral("M"));
        QCOMPARE(store.read("Page1", "BtnColor1", -1), QStringLiteral("-1"));
        QVERIFY(store.write("Settings", "Key", ""));
        // Present with the empty text is not missing: the default does not apply.
        QCOMPARE(store.read("Settings", "Key", "M"), QString());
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
        QTest::newRow("multi-line CR LF") << "Page3"
                                          << "Comment7"
                                          << "line 1\r\nline 2\r\n\r\n";
        QTest::newRow("japanese") << "Page1"
                                  << "AppName1" << QString::fromUtf8("メモ帳 ①");
        QTest::newRow("comma") << "Page1"
                               << "AppName2"
                               << "a, b,c";
        QTest::newRow("separators") << "Page1"
                                    << "AppPath3"
                                    << "x=1; y=\"2\"";
        QTest::newRow("backslashes") << "Settings"
                                     << "Folder"
                                     << "C:\\skins\\blue\\";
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
        QVERIFY(fileBytes(file_).contains("%U7A93Y=150"));
    }

    void secondProcessWriteSeenByNextRead() {
        SettingsStore store(file_);
        store.write("Settings", "CheckInterval", "50");
        QCOMPARE(store.read("Settings", "CheckInterval"), QStringLiteral("50"));
        QVERIFY(runHelper(file_, {"set", "Settings", "CheckInterval", "75"}));
        QCOMPARE(store.read("Settings", "CheckInterval"), QStringLiteral("75"));
        QVERIFY(runHelper(file_, {"set", "Settings", "Key", "Q"}));
        QCOMPARE(store.read("Settings", "Key"), QStringLiteral("Q"));
    }

    void interleavedWritersKeepEveryKey() {
        SettingsStore a(file_);
        SettingsStore b(file_);
        a.write("Page1", "AppName1", "one");
        b.write("Page1", "AppName2", "two");
        QVERIFY(runHelper(file_, {"set", "Page1", "AppName3", "three"}));
        a.write("Page1", "AppName4", "four");
        QVERIFY(runHelper(file_, {"set", "Page2", "AppName1", "five"}));
        b.write("Page1", "AppName1", "one again");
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
            putFile(dir_.filePath("plain"), "x");
            path = dir_.filePath("plain/Kestrelbar.conf");
        } else {
            path = dir_.filePath("folder.conf");
            QVERIFY(QDir().mkpath(path));
        }
        StderrCapture err;
        {
            SettingsStore store(path);
            QCOMPARE(store.read("Settings", "DefPage", "none"), QStringLiteral("none"));
            for (int i = 0; i < 3; ++i) {
                QVERIFY(!store.write("Settings", "DefPage", "3"));
                QCOMPARE(store.read("Settings", "DefPage", "none"), QStringLiteral("3"));
            }
        }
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
        QTest::newRow("fault in a section not read yet")
            << QByteArray("[Settings]\nFormTopMost=1\n[Page9]\nnote without equals\n");
        QTest::newRow("open section header") << QByteArray("[Settings\nFormTopMost=1\n");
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
        QCOMPARE(fileBytes(file_), content);
        const QString text = err.text();
        QCOMPARE(text.count(QStringLiteral("does not parse")), 1);
        QVERIFY(text.contains(file_));

        putFile(file_, "[Settings]\nFormTopMost=1\n");
        QVERIFY(store.write("Settings", "DefPage", "4"));
        QCOMPARE(store.read("Settings", "FormTopMost"), QStringLiteral("1"));
        QCOMPARE(runHelper(file_, {"get", "Settings", "DefPage"}), std::optional<QString>("4"));
    }

    void readsOfAnUnparsableFileStillGiveWhatParsed() {
        putFile(file_, "[Settings]\nFormTopMost=1\nstray line\n");
        StderrCapture err;
        SettingsStore store(file_);
        QCOMPARE(store.read("Settings", "FormTopMost"), QStringLiteral("1"));
        QCOMPARE(store.read("Settings", "Key", "M"), QStringLiteral("M"));
    }

    // Anything but a regular file (or a link to one) is neither read nor written: opening a
    // FIFO by name would block for good, and a save renames over what a link leads to. It is
    // reported once; what the program writes stays in effect for the run.
    void nonRegularStore_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("link to a fifo") << "link to fifo";
        QTest::newRow("link to a folder") << "link to folder";
        QTest::newRow("fifo put in place while running") << "swap";
    }
    void nonRegularStore() {
        QFETCH(QString, kind);
        const QString node = file_ + ".node";
        if (kind == "link to folder")
            QVERIFY(QDir().mkpath(node));
        else
            QCOMPARE(::mkfifo(QFile::encodeName(kind == "fifo" ? file_ : node), 0600), 0);
        if (kind.startsWith("link")) QVERIFY(QFile::link(node, file_));
        if (kind == "swap") putFile(file_, "[Settings]\nDefPage=2\n");
        StderrCapture err;
        {
            SettingsStore store(file_);
            if (kind == "swap") {
                QCOMPARE(store.read("Settings", "DefPage"), QStringLiteral("2"));
                QFile::remove(file_);
                QVERIFY(QFile::rename(node, file_));
            }
            QCOMPARE(store.read("Settings", "DefPage", "none"), QStringLiteral("none"));
            for (int i = 0; i < 2; ++i) {
                QVERIFY(!store.write("Settings", "DefPage", "3"));
                QCOMPARE(store.read("Settings", "DefPage", "none"), QStringLiteral("3"));
            }
        }
        const QFileInfo after(kind.startsWith("link") ? node : file_);
        QVERIFY2(kind == "link to folder" ? after.isDir() : !after.isFile() && after.exists(),
                 "the node was replaced");
        if (kind.startsWith("link")) QVERIFY(QFileInfo(file_).isSymLink());
        const QString text = err.text();
        QCOMPARE(text.count(QStringLiteral("kestrelbar: settings store")), 1);
        QVERIFY2(text.contains("not a regular file"), qPrintable(text));
        QFile::remove(node);
        QDir(node).removeRecursively();
    }

    // A file its owner may not write, or one with a second name, is read but never written:
    // replacing it would undo the mode or split the names. Said once, at start.
    void keptFilesNeverRewritten_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("read-only") << "read-only";
        QTest::newRow("hard link") << "hard link";
    }
    void keptFilesNeverRewritten() {
        QFETCH(QString, kind);
        const QByteArray content = "[Settings]\nDefPage=2\n";
        putFile(file_, content);
        const QString other = file_ + ".second";
        if (kind == "read-only")
            QVERIFY(QFile::setPermissions(file_, QFileDevice::ReadOwner));
        else
            QCOMPARE(::link(QFile::encodeName(file_), QFile::encodeName(other)), 0);
        StderrCapture err;
        SettingsStore store(file_);
        const QString atStart = err.text();
        QCOMPARE(atStart.count(QStringLiteral("kestrelbar: settings store")), 1);
        QVERIFY2(atStart.contains(file_), qPrintable(atStart));
        QCOMPARE(store.read("Settings", "DefPage"), QStringLiteral("2"));
        QVERIFY(!store.write("Settings", "DefPage", "5"));
        QCOMPARE(fileBytes(file_), content);
        QCOMPARE(QFileInfo(file_).permissions() & QFileDevice::WriteOwner,
                 kind == "read-only" ? QFileDevice::Permissions() : QFileDevice::WriteOwner);
        if (kind == "hard link") QCOMPARE(fileBytes(other), content);
        QFile::remove(other);
        QFile::setPermissions(file_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // Nothing of the store is written outside its folder: a runtime folder or /tmp that is
    // full, not writable or another user's changes nothing, and nobody can see a copy there.
    void nothingWrittenOutsideItsFolder() {
        QTemporaryDir runtime;
        const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR"), savedTmp = qgetenv("TMPDIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        qputenv("TMPDIR", QFile::encodeName(runtime.path()));
        putFile(file_, "[Page1]\nAppName1=one\nAppPath1=/bin/one\n");
        {
            SettingsStore store(file_);
            QCOMPARE(store.read("Page1", "AppName1"), QStringLiteral("one"));
            QVERIFY(store.write("Page1", "AppPath1", "/bin/two"));
            QCOMPARE(store.read("Page1", "AppName1"), QStringLiteral("one"));
            QCOMPARE(store.read("Page1", "AppPath1"), QStringLiteral("/bin/two"));
            QCOMPARE(QDir(runtime.path())
                         .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                    QDir::System),
                     QStringList());
        }
        // A runtime folder where nothing can be made at all.
        qputenv("XDG_RUNTIME_DIR", "/proc");
        qputenv("TMPDIR", "/proc");
        {
            SettingsStore store(file_);
            QCOMPARE(store.read("Page1", "AppPath1"), QStringLiteral("/bin/two"));
            QVERIFY(store.write("Page1", "AppName1", "three"));
        }
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
        qputenv("TMPDIR", savedTmp);
        QCOMPARE(fileBytes(file_), QByteArray("[Page1]\nAppName1=three\nAppPath1=/bin/two\n"));
    }

    // A store saved through a link keeps the link: the file it leads to is replaced.
    void linkToARegularFileStaysALink() {
        const QString target = file_ + ".target";
        putFile(target, "[Settings]\nDefPage=2\n");
        QVERIFY(QFile::link(target, file_));
        SettingsStore store(file_);
        QVERIFY(store.write("Settings", "Key", "Q"));
        QVERIFY(QFileInfo(file_).isSymLink());
        QCOMPARE(runHelper(target, {"get", "Settings", "Key"}), std::optional<QString>("Q"));
        QCOMPARE(runHelper(target, {"get", "Settings", "DefPage"}), std::optional<QString>("2"));
        QFile::remove(target);
    }

    // Hand-edited stores from Windows editors: a byte-order mark is dropped, a line in the
    // Japanese code page reads as such. Before a store with such lines is first rewritten its
    // original bytes are kept beside it, once, and one line says where.
    void foreignEncodings_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("keepsOriginal");
        QTest::newRow("byte-order mark")
            << QByteArray("\xEF\xBB\xBF[Page1]\nAppName1=Editor\n") << "Editor" << false;
        QTest::newRow("byte-order mark, UTF-8 text")
            << QByteArray("\xEF\xBB\xBF[Page1]\nAppName1=\xE3\x83\xA1\xE3\x83\xA2\n")
            << QStringLiteral("メモ") << false;
        // 0x5C is the second byte of "ソ": read as UTF-8 it would start an escape.
        QTest::newRow("code page 932") << QByteArray("[Page1]\nAppName1=\x83\x5C\x83\x74\x83\x67\n")
                                       << QStringLiteral("ソフト") << true;
        QTest::newRow("code page 932 after a byte-order mark, beside UTF-8")
            << QByteArray("\xEF\xBB\xBF[Page1]\nAppName1=\x83\x81\x83\x82\n"
                          "AppName2=\xE3\x83\xA1\n")
            << QStringLiteral("メモ") << true;
    }
    void foreignEncodings() {
        QFETCH(QByteArray, content);
        QFETCH(QString, name);
        QFETCH(bool, keepsOriginal);
        putFile(file_, content);
        const QString orig = file_ + ".orig";
        StderrCapture err;
        {
            SettingsStore store(file_);
            QCOMPARE(store.read("Page1", "AppName1"), name);
            QVERIFY(store.write("Page1", "AppPath1", "/bin/true"));
            QVERIFY(store.write("Page1", "AppPath2", "/bin/false"));
            QCOMPARE(store.read("Page1", "AppName1"), name);
        }
        const QByteArray saved = fileBytes(file_);
        QVERIFY(!saved.startsWith("\xEF\xBB\xBF"));
        QVERIFY2(saved.contains("AppName1=" + name.toUtf8()), saved.constData());
        QCOMPARE(runHelper(file_, {"get", "Page1", "AppPath1"}),
                 std::optional<QString>("/bin/true"));
        QCOMPARE(QFileInfo::exists(orig), keepsOriginal);
        const QString text = err.text();
        if (keepsOriginal) {
            QCOMPARE(fileBytes(orig), content);
            QCOMPARE(QFileInfo(orig).permissions() &
                         ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QCOMPARE(text.count(QStringLiteral("kestrelbar: ")), 1);
            QVERIFY2(text.contains(orig), qPrintable(text));
        } else {
            QVERIFY2(text.isEmpty(), qPrintable(text));
        }
        QFile::remove(orig);
    }

    // Another copy stopped while it holds the lock: the save gives up after a bounded wait,
    // says so once, and the value stays in effect and is saved with the next write.
    void lockHeldByAnotherCopy() {
        putFile(file_, "[Settings]\nDefPage=2\n");
        auto holder = std::make_unique<QLockFile>(file_ + ".lock");
        QVERIFY(holder->tryLock(0));
        StderrCapture err;
        SettingsStore store(file_);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!store.write("Settings", "DefPage", "5"));
        QVERIFY(!store.write("Settings", "Key", "Q"));
        QVERIFY2(timer.elapsed() < 4 * kb::IniFileStore::kLockWaitMs,
                 qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(store.read("Settings", "DefPage"), QStringLiteral("5"));
        QCOMPARE(fileBytes(file_), QByteArray("[Settings]\nDefPage=2\n"));
        holder.reset();
        QVERIFY(store.write("Page1", "AppName1", "one"));
        for (auto [section, key, value] : {std::tuple{"Settings", "DefPage", "5"},
                                           {"Settings", "Key", "Q"},
                                           {"Page1", "AppName1", "one"}})
            QCOMPARE(runHelper(file_, {"get", section, key}), std::optional<QString>(value));
        const QString text = err.text();
        QCOMPARE(text.count(QStringLiteral("kestrelbar: settings store")), 1);
        QVERIFY2(text.contains("lock"), qPrintable(text));
    }

    // Temporary copies that a killed save left behind are removed at start, once they are
    // old and no copy holds the lock; the store's other files are never touched.
    void staleTemporariesRemovedAtStart_data() {
        QTest::addColumn<bool>("locked");
        QTest::newRow("unlocked") << false;
        QTest::newRow("another copy saving") << true;
    }
    void staleTemporariesRemovedAtStart() {
        QFETCH(bool, locked);
        putFile(file_, "[Settings]\nDefPage=2\n");
        const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
        auto make = [&](const QString& suffix, bool isOld) {
            const QString name = file_ + suffix;
            putFile(name, "[Settings]\nDefPage=1\n");
            if (isOld) {
                QFile f(name);
                QVERIFY(f.open(QIODevice::ReadWrite));
                QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
            }
        };
        make(".Ab3xY9", true);
        make(".Qq7Rt2", false);
        make(".orig", true);
        make(".backup", true);
        QLockFile holder(file_ + ".lock");
        if (locked) QVERIFY(holder.tryLock(0));
        { SettingsStore store(file_); }
        QCOMPARE(QFileInfo::exists(file_ + ".Ab3xY9"), locked);
        for (const char* kept : {".Qq7Rt2", ".orig", ".backup"})
            QVERIFY2(QFileInfo::exists(file_ + kept), kept);
        QCOMPARE(fileBytes(file_), QByteArray("[Settings]\nDefPage=2\n"));
        for (const char* suffix : {".Ab3xY9", ".Qq7Rt2", ".orig", ".backup"})
            QFile::remove(file_ + suffix);
    }

    // The user's own store follows the XDG base-directory rules: a relative XDG_CONFIG_HOME is
    // ignored, and without HOME the password database gives the home folder.
    void userStoreFolder_data() {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QString>("expected");
        const QString account = QFile::decodeName(getpwuid(getuid())->pw_dir);
        QTest::newRow("absolute config folder")
            << QByteArray("/srv/cfg") << QByteArray("/h") << "/srv/cfg";
        QTest::newRow("relative config folder")
            << QByteArray("cfg") << QByteArray("/h") << "/h/.config";
        QTest::newRow("no config folder") << QByteArray() << QByteArray("/h") << "/h/.config";
        QTest::newRow("no home") << QByteArray() << QByteArray() << account + "/.config";
        QTest::newRow("relative home")
            << QByteArray("cfg") << QByteArray("h") << account + "/.config";
    }
    void userStoreFolder() {
        QFETCH(QByteArray, config);
        QFETCH(QByteArray, home);
        QFETCH(QString, expected);
        const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME"), savedHome = qgetenv("HOME");
        auto set = [](const char* name, const QByteArray& value) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        };
        set("XDG_CONFIG_HOME", config);
        set("HOME", home);
        // The folder alone: a store made here would clear litter in the real home's store.
        const QString path = kb::userConfigFolder();
        set("XDG_CONFIG_HOME", savedConfig);
        set("HOME", savedHome);
        QCOMPARE(path, expected);
    }

    // A writer killed at random moments while it runs the four user actions that write the
    // store, round after round, never leaves a file that does not parse, an action half-saved
    // (some of its keys at the new round, some at the old), nor loses what reached the file.
    // Several writers, each on a store of its own, are killed side by side to keep it short.
    void writerKilledDuringActions() {
        using kb::rounds::actions;
        constexpr int kLanes = 4, kKillsPerLane = 75;
        constexpr std::size_t kActions = 4;
        struct Lane {
            QString file;
            std::unique_ptr<QProcess> writer;
            QElapsedTimer acting;
            qint64 killAfterMs = -1;
            int kills = 0;
            std::array<long long, kActions> seen{};
        };
        auto* rng = QRandomGenerator::global();
        std::array<Lane, kLanes> lanes;
        for (int i = 0; i < kLanes; ++i)
            lanes[i].file = dir_.filePath(QStringLiteral("lane%1.conf").arg(i));
        std::array<int, kActions> mixed{}, landedIn{};
        QStringList firstMixed;
        int landed = 0;

        // After a kill: the file parses, every action is whole, and the actions stand at one
        // round up to the one killed and at the one before from there on.
        auto check = [&](Lane& lane) {
            QSettings file(lane.file, QSettings::IniFormat);
            QCOMPARE(file.status(), QSettings::NoError);
            if (file.value("Filler/Filler").isNull()) return; // killed before its first save
            QCOMPARE(file.value("Filler/Filler").toString().size(), 50000);
            ++landed;
            std::array<long long, kActions> at{};
            bool whole = true;
            for (std::size_t a = 0; a < kActions; ++a) {
                QList<long long> keyRounds;
                for (const kb::rounds::KeyAt& k : actions()[a].keys)
                    keyRounds.append(
                        kb::rounds::roundOf(
                            file.value(k.section + QLatin1Char('/') + k.key).toString())
                            .value_or(0));
                at[a] = keyRounds.first();
                if (keyRounds.count(at[a]) != keyRounds.size()) {
                    whole = false;
                    ++mixed[a];
                    if (firstMixed.size() < 3) {
                        QStringList shown;
                        for (long long r : keyRounds)
                            shown << QString::number(r);
                        firstMixed << QStringLiteral("%1 at rounds %2")
                                          .arg(QString::fromUtf8(actions()[a].name),
                                               shown.join(QLatin1Char(' ')));
                    }
                }
            }
            if (!whole) return;
            std::size_t inProgress = 0;
            for (std::size_t a = 1; a < kActions; ++a) {
                QVERIFY2(at[a] == at[0] || at[a] == at[0] - 1,
                         qPrintable(QStringLiteral("action %1 at round %2, the first at %3")
                                        .arg(a)
                                        .arg(at[a])
                                        .arg(at[0])));
                QVERIFY(at[a] <= at[a - 1]);
                if (at[a] < at[a - 1]) inProgress = a;
            }
            ++landedIn[inProgress];
            for (std::size_t a = 0; a < kActions; ++a) {
                QVERIFY2(at[a] >= lane.seen[a], "a saved action was lost");
                lane.seen[a] = at[a];
            }
        };

        for (bool running = true; running;) {
            running = false;
            for (Lane& lane : lanes) {
                if (lane.kills == kKillsPerLane) continue;
                running = true;
                if (!lane.writer) {
                    lane.writer = std::make_unique<QProcess>();
                    lane.writer->start(helper(), {lane.file, "actions"});
                    QVERIFY(lane.writer->waitForStarted(10000));
                    lane.killAfterMs = -1;
                } else if (lane.killAfterMs < 0) {
                    QVERIFY2(lane.writer->state() == QProcess::Running, "the writer ended");
                    if (!lane.writer->waitForReadyRead(0)) continue; // its rounds have not begun
                    lane.acting.start();
                    lane.killAfterMs = rng->bounded(40);
                } else if (lane.acting.elapsed() >= lane.killAfterMs) {
                    ::kill(static_cast<pid_t>(lane.writer->processId()), SIGKILL);
                    // Reaped, so that its lock file reads as stale.
                    QVERIFY(lane.writer->waitForFinished(10000));
                    lane.writer.reset();
                    ++lane.kills;
                    check(lane);
                    if (QTest::currentTestFailed()) return;
                }
            }
            QTest::qSleep(1);
        }
        const int allMixed = std::accumulate(mixed.begin(), mixed.end(), 0);
        qInfo("%d kills after the first save: mixed 設定適用 %d, OK %d, 終了 %d, drop %d; "
              "whole kills landed in 設定適用 %d, OK %d, 終了 %d, drop %d",
              landed, mixed[0], mixed[1], mixed[2], mixed[3], landedIn[0], landedIn[1], landedIn[2],
              landedIn[3]);
        QVERIFY2(allMixed == 0, qPrintable(firstMixed.join(QStringLiteral("; "))));
        QVERIFY2(landed >= kLanes * kKillsPerLane / 2, "most writers never got a save done");
    }
};

QTEST_GUILESS_MAIN(TestIniFileStore)
#include "test_ini_file_store.moc"
