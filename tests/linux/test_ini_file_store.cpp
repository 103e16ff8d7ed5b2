// The store as the program and a second running copy see it: round trips through the file,
// changes made by another process, a store that cannot be read or written, and a writer killed
// at random moments in the middle of the user actions that write it.
#include "base/ini_file_store.h"
#include "base/settings_store.h"
#include "system/replace_file.h"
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

// AddressSanitizer holds freed memory back for a while, so resident sizes tell nothing there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kFreedMemoryHeldBack = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kFreedMemoryHeldBack = true;
#else
constexpr bool kFreedMemoryHeldBack = false;
#endif
#else
constexpr bool kFreedMemoryHeldBack = false;
#endif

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

    // A store saved through a link keeps the link: the file it leads to is replaced, or made,
    // for its owner alone, when the link leads to a file not made yet. Links that go round in
    // a loop are refused and said once.
    void savedThroughALink_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("to a file") << "file";
        QTest::newRow("to a file not made yet") << "missing";
        QTest::newRow("relative, through another link, to a file not made yet") << "chain";
        QTest::newRow("in a loop") << "loop";
    }
    void savedThroughALink() {
        QFETCH(QString, kind);
        const QString target = file_ + ".target";
        const QString middle = file_ + ".middle";
        if (kind == "file") {
            putFile(target, "[Settings]\nDefPage=2\n");
            QVERIFY(QFile::link(target, file_));
        } else if (kind == "missing") {
            QVERIFY(QFile::link(target, file_));
        } else if (kind == "chain") {
            QCOMPARE(::symlink(QFile::encodeName(QFileInfo(target).fileName()).constData(),
                               QFile::encodeName(middle).constData()),
                     0);
            QCOMPARE(::symlink(QFile::encodeName(QFileInfo(middle).fileName()).constData(),
                               QFile::encodeName(file_).constData()),
                     0);
        } else {
            QVERIFY(QFile::link(middle, file_));
            QVERIFY(QFile::link(file_, middle));
        }
        StderrCapture err;
        {
            SettingsStore store(file_);
            QCOMPARE(store.write("Settings", "Key", "Q"), kind != "loop");
            QCOMPARE(store.write("Settings", "DefPage", "3"), kind != "loop");
            QCOMPARE(store.read("Settings", "Key"), QStringLiteral("Q"));
        }
        QVERIFY(QFileInfo(file_).isSymLink());
        const QString text = err.text();
        if (kind == "loop") {
            QCOMPARE(text.count(QStringLiteral("kestrelbar: settings store")), 1);
            QVERIFY(!QFileInfo::exists(target));
        } else {
            QVERIFY2(text.isEmpty(), qPrintable(text));
            QCOMPARE(runHelper(target, {"get", "Settings", "Key"}), std::optional<QString>("Q"));
            QCOMPARE(runHelper(target, {"get", "Settings", "DefPage"}),
                     std::optional<QString>("3"));
            if (kind != "file")
                QCOMPARE(QFileInfo(target).permissions() &
                             ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                         QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        QFile::remove(target);
        QFile::remove(middle);
    }

    // Text of a hand-edited store that the save must carry over untouched: U+FEFF anywhere
    // but at the file's start, escaped NUL, and keys ending in '/' or '\', which a careless
    // rewrite turns into a line whose backslash swallows the '='. The file saved reads the
    // same here, in the next run and in QSettings, and every later save goes through.
    void handEditedTextSurvivesASave_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("U+FEFF opening a name")
            << QByteArray("AppName1=\xEF\xBB\xBF\xE3\x83\xA1\xE3\x83\xA2") << "AppName1"
            << QString(QChar(0xFEFF)) + QString::fromUtf8("メモ");
        QTest::newRow("U+FEFF after a line end") << QByteArray("Comment1=a\\r\\n\xEF\xBB\xBF"
                                                               "b")
                                                 << "Comment1"
                                                 << "a\r\n" + QString(QChar(0xFEFF)) + "b";
        QTest::newRow("escaped NUL")
            << QByteArray("Comment2=a\\0b") << "Comment2" << QStringLiteral("a") + QChar(0) + "b";
        QTest::newRow("key ending in a slash") << QByteArray("AppName2/=x") << "AppName2/"
                                               << "x";
        QTest::newRow("key ending in a backslash") << QByteArray("AppName3\\ =y") << "AppName3/"
                                                   << "y";
    }
    void handEditedTextSurvivesASave() {
        QFETCH(QByteArray, line);
        QFETCH(QString, key);
        QFETCH(QString, value);
        putFile(file_, "[Page1]\nAppPath1=/bin/true\n" + line + "\n");
        StderrCapture err;
        {
            SettingsStore store(file_);
            QCOMPARE(store.read("Page1", key), value);
            QVERIFY(store.write("Page1", "AppPath1", "/bin/false"));
        }
        for (const char* path : {"/bin/sh", "/bin/ls"}) {
            SettingsStore store(file_);
            QCOMPARE(store.read("Page1", key), value);
            QVERIFY(store.write("Page1", "AppPath1", path));
        }
        QVERIFY2(err.text().isEmpty(), qPrintable(err.text()));
        QSettings theirs(file_, QSettings::IniFormat);
        QCOMPARE(theirs.value("Page1/AppPath1").toString(), QStringLiteral("/bin/ls"));
        if (!key.endsWith('/')) QCOMPARE(theirs.value("Page1/" + key).toString(), value);
        QVERIFY(theirs.allKeys().contains("Page1/" + key));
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
    // old and no copy holds the lock. A file a person could have named, one the name does
    // not prove the save's, or one of another owner is never touched.
    void staleTemporariesRemovedAtStart_data() {
        QTest::addColumn<bool>("locked");
        QTest::newRow("unlocked") << false;
        QTest::newRow("another copy saving") << true;
    }
    void staleTemporariesRemovedAtStart() {
        QFETCH(bool, locked);
        putFile(file_, "[Settings]\nDefPage=2\n");
        const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
        auto make = [&](const QString& name, bool isOld) {
            putFile(name, "[Settings]\nDefPage=1\n");
            if (isOld) {
                QFile f(name);
                QVERIFY(f.open(QIODevice::ReadWrite));
                QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
            }
        };
        const QString leftover = kb::replaceTemporaryName(file_);
        const QString young = kb::replaceTemporaryName(file_);
        QString forged = kb::replaceTemporaryName(file_);
        forged.back() = forged.back() == QLatin1Char('a') ? QLatin1Char('b') : QLatin1Char('a');
        make(leftover, true);
        make(young, false);
        make(forged, true);
        QStringList kept = {young, forged};
        for (const char* suffix :
             {".Backup", ".Before", ".OldCfg", ".Copy01", ".AbCdE1", ".orig"}) {
            make(file_ + suffix, true);
            kept << file_ + suffix;
        }
        if (getuid() == 0) {
            const QString others = kb::replaceTemporaryName(file_);
            make(others, true);
            QCOMPARE(::chown(QFile::encodeName(others), 65534, 65534), 0);
            kept << others;
        }
        QLockFile holder(file_ + ".lock");
        if (locked) QVERIFY(holder.tryLock(0));
        { SettingsStore store(file_); }
        QCOMPARE(QFileInfo::exists(leftover), locked);
        for (const QString& name : std::as_const(kept))
            QVERIFY2(QFileInfo::exists(name), qPrintable(name));
        QCOMPARE(fileBytes(file_), QByteArray("[Settings]\nDefPage=2\n"));
        for (const QString& name : std::as_const(kept) + QStringList{leftover})
            QFile::remove(name);
    }

    // On a file system that keeps whole seconds (here ext2 with 128-byte inodes, mounted from
    // an image) another program's same-size rewrite in the same second as the store's last
    // look leaves the file's stamp as it was. It is still seen by the reads within a few
    // milliseconds, and the next save keeps it instead of writing the old value back. Needs
    // root for the mount.
    void sameSecondRewriteIsNotLost() {
        if (getuid() != 0) QSKIP("mounting a file system image needs root");
        const QString image = dir_.filePath("seconds.img"), mount = dir_.filePath("seconds");
        QVERIFY(QDir().mkpath(mount));
        {
            QFile f(image);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(4 * 1024 * 1024));
        }
        auto run = [](const QString& program, const QStringList& args) {
            QProcess p;
            p.start(program, args);
            return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit &&
                   p.exitCode() == 0;
        };
        if (!run("mkfs.ext2", {"-q", "-F", "-I", "128", image}) ||
            !run("mount", {"-o", "loop", image, mount}))
            QSKIP("no ext2 image could be made and mounted here");
        struct Unmount {
            QString at;
            ~Unmount() { QProcess::execute("umount", {at}); }
        } unmount{mount};
        const QString file = mount + "/Kestrelbar.conf";
        putFile(file, "[Page1]\nAppName1=0\nComment1=other 0\n");
        // Another program writing in place: same size, same inode.
        auto rewrite = [&](int n) {
            QByteArray bytes = fileBytes(file);
            const qsizetype at = bytes.indexOf("other ") + 6;
            bytes[at] = char('0' + n % 10);
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QCOMPARE(f.write(bytes), bytes.size());
        };
        SettingsStore store(file);
        int lostBySave = 0, missedByRead = 0;
        for (int round = 1; round <= 40; ++round) {
            QVERIFY(store.write("Page1", "AppName1", QString::number(round % 10)));
            rewrite(round);
            if (QTest::currentTestFailed()) return;
            const QString theirs = QStringLiteral("other %1").arg(round % 10);
            if (round % 2) {
                // Reads look at the bytes again every few milliseconds while the stamp is young.
                QElapsedTimer waited;
                waited.start();
                while (store.read("Page1", "Comment1") != theirs && waited.elapsed() < 500)
                    QTest::qSleep(1);
                if (store.read("Page1", "Comment1") != theirs) ++missedByRead;
            } else {
                QVERIFY(store.write("Page1", "AppPath1", QString::number(round)));
                if (!fileBytes(file).contains("Comment1=" + theirs.toUtf8())) ++lostBySave;
            }
        }
        QVERIFY2(missedByRead == 0 && lostBySave == 0,
                 qPrintable(QStringLiteral("%1 of 20 reads missed the rewrite, %2 of 20 saves "
                                           "wrote the old value back")
                                .arg(missedByRead)
                                .arg(lostBySave)));
    }

    // A store of a million short lines (10 MB) is read, and costs about its size in memory,
    // not thirty times it; a file far beyond what the program writes is refused in one line.
    void hugeStoreCostsAboutItsSize() {
        auto resident = [] {
            QFile statm("/proc/self/statm");
            if (!statm.open(QIODevice::ReadOnly)) return qint64(-1);
            return statm.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE);
        };
        {
            QFile f(file_);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QByteArray text = "[Settings]\n";
            for (int n = 0; n < 1000000; ++n)
                text += "K" + QByteArray::number(1000000 + n) + "=v\n";
            QCOMPARE(f.write(text), text.size());
        }
        const qint64 size = QFileInfo(file_).size();
        const qint64 before = resident();
        QVERIFY(before > 0);
        {
            SettingsStore store(file_);
            QCOMPARE(store.read("Settings", "K1999999"), QStringLiteral("v"));
            const qint64 cost = resident() - before;
            qInfo("a store of %lld bytes costs %lld bytes resident", size, cost);
            if (!kFreedMemoryHeldBack) QVERIFY2(cost < 5 * size, qPrintable(QString::number(cost)));
        }
        QVERIFY(QFile::resize(file_, kb::IniFileStore::kMaxStoreBytes + 1));
        StderrCapture err;
        {
            SettingsStore store(file_);
            QCOMPARE(store.read("Settings", "K1000000", "none"), QStringLiteral("none"));
            QVERIFY(!store.write("Settings", "DefPage", "2"));
        }
        QCOMPARE(QFileInfo(file_).size(), kb::IniFileStore::kMaxStoreBytes + 1);
        const QString text = err.text();
        QCOMPARE(text.count(QStringLiteral("kestrelbar: settings store")), 1);
        QVERIFY2(text.contains("larger than"), qPrintable(text));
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
