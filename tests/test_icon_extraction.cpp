// Icons taken from the files that items name: icon files, Windows programs, and nothing (at
// once) from anything else. The pictures of desktop entries are tested with their reader.
#include "formats/byte_source.h"
#include "formats/icon_readers.h"
#include "formats/little_endian.h"
#include "platform/qt/file_facts_qt.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace kb;

namespace {

// Ends the run when the file cannot be opened: QVERIFY returns without a value and so cannot be
// used in a function that returns one.
QByteArray fixture(const char* name) {
    QFile f(QFINDTESTDATA(QStringLiteral("data/icons/") + QLatin1String(name)));
    if (!f.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", name);
    return f.readAll();
}

// Overwrites four bytes in little-endian order, as the PE format stores its numbers: 0xFFFFFFF0
// becomes F0 FF FF FF. The bytes from at to at + 3 must already exist.
void put32(QByteArray& bytes, qsizetype at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

// The file is closed when f goes out of scope, so its bytes are written out before the caller
// opens the path again.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Places in tiny.exe (see data/icons/make_fixtures.py).
constexpr qsizetype kSectionRawPointer = 0x138 + 20;
// The offsets below count from here, 512 bytes into the file: the data entry is at 640 and the
// group at 512 + 160 + 4264 = 4936. They fit this one fixture and must change with it.
constexpr qsizetype kRsrc = 0x200;
constexpr qsizetype kIconDataEntry = kRsrc + 128;
constexpr qsizetype kGroup = kRsrc + 160 + 4264;

} // namespace

class TestIconExtraction : public QObject {
    Q_OBJECT
private slots:
    void icoFileGivesItsLargeImage();
    void programGivesItsFirstGroupIcon();
    void brokenProgramsGiveNoIcon_data();
    void brokenProgramsGiveNoIcon();
    void nothingElseHasAnIcon_data();
    void nothingElseHasAnIcon();
};

void TestIconExtraction::icoFileGivesItsLargeImage() {
    QImage icon = QtFileFacts().extractIcon(QFINDTESTDATA("data/icons/two_sizes.ico"));
    // The 32 x 32 image, not the 16 x 16 one scaled up: blue with its masked corner.
    QCOMPARE(icon.size(), QSize(32, 32));
    QCOMPARE(icon.pixel(10, 10), qRgb(0, 0, 255));
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    // The neighbour of the masked corner is opaque, because qRgb has full alpha. So the mask
    // cleared that pixel and did not spill over to the next.
    QCOMPARE(icon.pixel(1, 0), qRgb(0, 0, 255));
}

void TestIconExtraction::programGivesItsFirstGroupIcon() {
    QImage icon = QtFileFacts().extractIcon(QFINDTESTDATA("data/icons/tiny.exe"));
    QCOMPARE(icon.size(), QSize(32, 32));
    QCOMPARE(icon.pixel(5, 5), qRgb(0, 0xC0, 0));
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);

    // The same program grown to 64 MiB (sparse), its resources at the end: found by seeking,
    // within the read budget.
    const QByteArray tiny = fixture("tiny.exe");
    // The first 512 bytes hold the headers. Only the section's file position in them is changed;
    // the section's own bytes are appended unchanged further down.
    QByteArray head = tiny.first(kRsrc);
    const qint64 far = qint64(64) << 20;
    put32(head, kSectionRawPointer, std::uint32_t(far));
    QTemporaryDir dir;
    QFile big(dir.filePath("big.exe"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    big.write(head);
    // Writing after a seek past the end leaves a gap that reads as zeros, so the 64 MiB need not
    // be written.
    QVERIFY(big.seek(far));
    big.write(tiny.sliced(kRsrc));
    // Closing flushes the buffered bytes before extractIcon opens the file by its name.
    big.close();
    QCOMPARE(QtFileFacts().extractIcon(big.fileName()).pixel(5, 5), qRgb(0, 0xC0, 0));
}

void TestIconExtraction::brokenProgramsGiveNoIcon_data() {
    QTest::addColumn<QByteArray>("bytes");
    // Each damaged row starts again from this copy. QByteArray shares its data until one side is
    // written to, so changing b leaves good as it was.
    const QByteArray good = fixture("tiny.exe");
    // 256 bytes end before the section's raw pointer, which is at 0x138 + 20 = 332.
    QTest::newRow("cut inside the headers") << good.first(0x100);
    QTest::newRow("cut inside the resource table") << good.first(kRsrc + 40);
    QTest::newRow("cut inside the icon image") << good.first(kRsrc + 160 + 100);
    QTest::newRow("cut inside the group") << good.first(kGroup + 8);
    QByteArray b = good;
    // 0x3C holds the offset of the PE header. This value is so near the 32-bit limit that adding
    // 16 to it in 32 bits would wrap round to 0.
    put32(b, 0x3C, 0xFFFFFFF0u);
    QTest::newRow("header offset beyond the file") << b;
    b = good;
    put32(b, kSectionRawPointer, 0x7FFFFFFFu);
    QTest::newRow("section beyond the file") << b;
    b = good;
    // Bytes 14 and 15 of a resource directory count its entries with numeric ids, so the table
    // claims far more entries than the file has room for.
    b[kRsrc + 14] = char(0xFF);
    b[kRsrc + 15] = char(0xFF);
    QTest::newRow("directory with 65535 entries") << b;
    b = good;
    // Entries start after the 16-byte directory header and are 8 bytes long. In the second half
    // the top bit marks a subdirectory and the rest is its offset from the root, here 0. A walk
    // without a depth limit would go round for ever.
    put32(b, kRsrc + 16 + 4, 0x80000000u); // the icon type's names are the root again
    put32(b, kRsrc + 24 + 4, 0x80000000u);
    QTest::newRow("directory pointing at itself") << b;
    b = good;
    // The size follows the 4-byte address in a data entry. It has to be checked against the file
    // before memory is set aside for it.
    put32(b, kIconDataEntry + 4, 0xFFFFFFFFu);
    QTest::newRow("icon data of 4 GiB") << b;
    b = good;
    // A group has a 6-byte header and 14-byte entries, with the icon's id at byte 12 of each
    // entry.
    b[kGroup + 6 + 12] = 9;
    QTest::newRow("group names a missing icon") << b;
    b = good;
    b[kGroup + 4] = char(0xFF);
    QTest::newRow("group counts more images than it holds") << b;
}

void TestIconExtraction::brokenProgramsGiveNoIcon() {
    QFETCH(QByteArray, bytes);
    BufferSource source(bytes, 4 << 20);
    QVERIFY(readPeIcon(source).isNull());
    // The same through the file, as the tip reads it.
    QTemporaryDir dir;
    writeFile(dir.filePath("broken.exe"), bytes);
    QVERIFY(QtFileFacts().extractIcon(dir.filePath("broken.exe")).isNull());
}

void TestIconExtraction::nothingElseHasAnIcon_data() {
    // The rows hold a kind and not a path, because the temporary folder exists only while the test
    // function runs.
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << "folder";
    QTest::newRow("document") << "document";
    QTest::newRow("missing") << "missing";
    QTest::newRow("empty path") << "empty";
    QTest::newRow("address") << "address";
    QTest::newRow("fifo named as a desktop entry") << "fifo";
    QTest::newRow("device") << "device";
}

// Builds the path for the kind. "empty" has no branch, so its path stays empty.
void TestIconExtraction::nothingElseHasAnIcon() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QString path;
    if (kind == "folder") {
        // The folder has an icon file's name, so the ending alone must not decide.
        path = dir.filePath("app.ico");
        QVERIFY(QDir().mkdir(path));
    } else if (kind == "document") {
        path = dir.filePath("notes.txt");
        writeFile(path, "MZ is how this note starts, but it is no program\n");
    } else if (kind == "missing") {
        path = dir.filePath("gone.exe");
    } else if (kind == "address") {
        path = QStringLiteral("https://example.org/app.ico");
    } else if (kind == "fifo") {
        // Opening a FIFO for reading waits for a writer; a blocking open hangs the test here.
        path = dir.filePath("pipe.desktop");
        // execute() gives a negative result when the program cannot be started, so a system
        // without mkfifo skips the row too.
        if (QProcess::execute("mkfifo", {path}) != 0) QSKIP("no mkfifo here");
    } else if (kind == "device") {
        // Reading this device never reaches an end, so a reader that loads whole files would not
        // come back.
        path = QStringLiteral("/dev/zero");
        if (!QFile::exists(path)) QSKIP("no /dev/zero here");
    }
    QVERIFY(QtFileFacts().extractIcon(path).isNull());
}

QTEST_MAIN(TestIconExtraction)
#include "test_icon_extraction.moc"
