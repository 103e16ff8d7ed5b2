// Giving back the start-up's memory: the pages of mapped font files leave the program and
// come back with the same bytes; a mapping holding pages of its own, and any other file, keep
// theirs.
#include "platform/start_up_memory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// 64 pages of 4096 bytes, 256 kB in all; the steps of 4096 below count on that page size.
constexpr qsizetype kSize = 64 * 4096;

// Resident kilobytes of the mapping that starts at `at`, from /proc/self/smaps.
long residentKb(const void* at) {
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly)) return -1;
    // A mapping's block in smaps opens with "start-end" in lower-case hex without 0x, so `at` must
    // be the exact start of a mapping. The first Rss line after that header belongs to it; -1
    // means the file or the mapping was not found.
    const QByteArray start = QByteArray::number(reinterpret_cast<quintptr>(at), 16) + '-';
    bool inside = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        if (line.startsWith(start))
            inside = true;
        else if (inside && line.startsWith("Rss:"))
            return line.mid(4).trimmed().split(' ').first().toLong();
    }
    return -1;
}

QByteArray pattern() {
    QByteArray bytes(kSize, Qt::Uninitialized);
    // 7 * 4096 is a multiple of 256, so without the page number added every page would hold the
    // same bytes. With it page 0 starts with 0 and page 1 with 1, and a page that came back from
    // the wrong offset shows.
    for (qsizetype i = 0; i < kSize; ++i)
        bytes[i] = char(i * 7 + i / 4096);
    return bytes;
}

} // namespace

class TestStartUpMemory : public QObject {
    Q_OBJECT
private slots:
    void fontPagesGoAndComeBackWhole_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("dropped");
        QTest::newRow("a font") << "face.ttf" << false << true;
        QTest::newRow("a collection, upper case") << "faces.TTC" << false << true;
        QTest::newRow("a font in a folder with a blank") << "my fonts/face.otf" << false << true;
        QTest::newRow("a font with a page of its own") << "face.ttf" << true << false;
        QTest::newRow("not a font") << "face.dat" << false << false;
    }
    void fontPagesGoAndComeBackWhole() {
        QFETCH(QString, name);
        QFETCH(bool, written);
        QFETCH(bool, dropped);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        const QByteArray bytes = pattern();
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(bytes), kSize);
        }
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        QVERIFY(fd >= 0);
        void* mapped =
            mmap(nullptr, kSize, PROT_READ | (written ? PROT_WRITE : 0), MAP_PRIVATE, fd, 0);
        ::close(fd);
        QVERIFY(mapped != MAP_FAILED);
        auto* data = static_cast<char*>(mapped);
        QByteArray expected = bytes;
        if (written) {
            // Byte 5000 lies in the second page. Writing to a private mapping gives the program
            // its own copy of that page, while the file keeps the old byte, so dropping the page
            // would lose the X.
            data[5000] = expected[5000] = 'X';
            QVERIFY(mprotect(mapped, kSize, PROT_READ) == 0); // looks like any font now
        }
        long sum = 0;
        for (qsizetype i = 0; i < kSize; i += 4096)
            sum += data[i]; // every page in
        // The page starts add up to 0 + 1 + ... + 63 = 2016, so this holds; using the sum keeps
        // the reads above from being optimised away.
        QVERIFY(sum != 1);
        const long before = residentKb(mapped);
        QCOMPARE(before, kSize / 1024);

        kb::releaseStartUpMemory();

        // Measured before the bytes are compared, because that comparison reads every page back
        // in.
        const long after = residentKb(mapped);
        if (dropped)
            QCOMPARE(after, 0L);
        else
            QCOMPARE(after, before);
        QVERIFY(QByteArray(data, kSize) == expected);
        munmap(mapped, kSize);
    }
};

QTEST_GUILESS_MAIN(TestStartUpMemory)
#include "test_start_up_memory.moc"
