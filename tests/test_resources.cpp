// The pictures compiled into the program: the built-in bitmaps in the form the skin rules
// give them, the icon's three images, the pointer's hot spot. (That the committed files are
// what the generator draws is checked by the resources_match_generator test.)
#include "resources/resources.h"
#include "tests/support/test_support.h"

#include <QBitmap>
#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

class ResourcesTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test finds the rows for builtInBitmaps by the _data suffix, so the two slots have to be
    // renamed together.
    void builtInBitmaps_data();
    void builtInBitmaps();
    void unknownBitmapIsNull();
    void programIcon();
    void handCursor();
    void questionMark();
};

namespace {

// A file that can't be opened gives an empty array, which is why the callers check the size before
// they read at fixed offsets.
QByteArray resource(const QString& name) {
    (void)kb::builtInBitmap(1000); // registers the resources
    QFile f(":/kb/" + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads a little-endian number at any byte offset, aligned or not, on any host. It does no range
// check: the caller must know that offset plus the size of T lies within the data.
template <typename T> T at(const QByteArray& b, int offset) {
    return qFromLittleEndian<T>(b.constData() + offset);
}

} // namespace

void ResourcesTest::builtInBitmaps_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QSize>("size");
    QTest::newRow("1000 background") << 1000 << QSize(400, 20);
    QTest::newRow("1001 settings up") << 1001 << QSize(32, 14);
    QTest::newRow("1002 settings down") << 1002 << QSize(32, 14);
    QTest::newRow("1003 menu up") << 1003 << QSize(14, 14);
    QTest::newRow("1004 menu down") << 1004 << QSize(14, 14);
}

void ResourcesTest::builtInBitmaps() {
    QFETCH(int, id);
    QFETCH(QSize, size);
    const QByteArray bmp = resource(QStringLiteral("bitmaps/%1.bmp").arg(id));
    // 54 bytes are the 14-byte file header and the 40-byte information header. Every fixed offset
    // read below lies within them.
    QVERIFY(bmp.size() > 54);
    QCOMPARE(bmp.left(2), "BM");
    QCOMPARE(at<quint32>(bmp, 2), quint32(bmp.size()));
    QCOMPARE(at<quint32>(bmp, 14), 40u); // a device-independent bitmap header
    QCOMPARE(at<qint32>(bmp, 18), size.width());
    QCOMPARE(at<qint32>(bmp, 22), size.height());
    QCOMPARE(at<quint16>(bmp, 28), quint16(8));         // 8 bits per pixel
    QCOMPARE(at<quint32>(bmp, 30), 0u);                 // uncompressed
    QCOMPARE(at<quint32>(bmp, 46), 256u);               // 256 colours in the table
    // The pixel data starts at 14 + 40 + 1024 = 1078, with four bytes for each table entry.
    QCOMPARE(at<quint32>(bmp, 10), 14u + 40 + 256 * 4); // and the pixels right after it
    // Bitmap rows are padded to a multiple of four bytes. A width of 14 gives 17 / 4 * 4 = 16,
    // while 32 and 400 stay as they are.
    const int stride = (size.width() + 3) / 4 * 4;
    // For the 14 by 14 pictures this is 1078 + 16 * 14 = 1302 bytes, so neither missing rows nor
    // trailing bytes pass.
    QCOMPARE(bmp.size(), 14 + 40 + 256 * 4 + stride * size.height());
    QCOMPARE(kb::builtInBitmap(id).size(), size);
}

void ResourcesTest::unknownBitmapIsNull() {
    // 999 and 1005 are the neighbours of the valid range 1000 to 1004, so a bound that is off by
    // one shows here.
    QVERIFY(kb::builtInBitmap(999).isNull());
    QVERIFY(kb::builtInBitmap(1005).isNull());
}

void ResourcesTest::programIcon() {
    const QByteArray ico = resource("icons/kestrelbar.ico");
    // Six bytes of directory header and three entries of 16 bytes each must be there before any
    // entry is read.
    QVERIFY(ico.size() > 6 + 3 * 16);
    QCOMPARE(at<quint16>(ico, 2), quint16(1));
    QCOMPARE(at<quint16>(ico, 4), quint16(3));
    struct Expected {
        int side, bits;
    };
    // The order counts as well as the contents: both the directory entries and the images Qt
    // decodes are compared by index.
    const Expected images[] = {{32, 8}, {32, 4}, {16, 4}};
    for (int i = 0; i < 3; ++i) {
        // The entries start at 6, 22 and 38.
        const int entry = 6 + 16 * i;
        QCOMPARE(int(quint8(ico[entry])), images[i].side);
        QCOMPARE(int(quint8(ico[entry + 1])), images[i].side);
        QCOMPARE(int(at<quint16>(ico, entry + 6)), images[i].bits);
        const quint32 offset = at<quint32>(ico, entry + 12);
        // An entry holds its image's length at +8 and its position at +12; the image must end
        // within the file before its own header is read.
        QVERIFY(offset + at<quint32>(ico, entry + 8) <= quint32(ico.size()));
        // The depth is written twice, in the directory and at +14 in the image's header, and the
        // two have to agree.
        QCOMPARE(int(at<quint16>(ico, offset + 14)), images[i].bits);
    }
    QBuffer buffer;
    buffer.setData(ico);
    QImageReader reader(&buffer, "ico");
    QCOMPARE(reader.imageCount(), 3);
    for (int i = 0; i < 3; ++i) {
        QVERIFY(reader.jumpToImage(i));
        QImage image = reader.read();
        QCOMPARE(image.size(), QSize(images[i].side, images[i].side));
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0); // rounded corners are clear
        QVERIFY(image.pixelColor(images[i].side / 2, images[i].side / 2).alpha() == 255);
    }

    const QIcon icon = kb::programIcon();
    const QList<QSize> sizes = icon.availableSizes();
    // 48 and 128 are sizes that none of the .ico images has, so the icon must offer more than that
    // file's pictures.
    for (QSize s : {QSize(16, 16), QSize(32, 32), QSize(48, 48), QSize(128, 128)}) {
        QVERIFY2(sizes.contains(s), qPrintable(QString::number(s.width())));
        // The pictures keep their soft edge: clear corners, a solid middle, and pixels between.
        const QImage image = icon.pixmap(s).toImage();
        QCOMPARE(image.size(), s);
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(image.pixelColor(s.width() / 2, s.height() / 2).alpha(), 255);
        int partial = 0;
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x) {
                const int alpha = image.pixelColor(x, y).alpha();
                // The comparison adds 1 for each pixel that is neither fully clear nor fully
                // solid. A picture with hard edges would leave the count at 0.
                partial += alpha > 0 && alpha < 255;
            }
        QVERIFY2(partial > 0, qPrintable(QString::number(s.width())));
    }
}

void ResourcesTest::handCursor() {
    const QCursor cursor = kb::handCursor();
    // BitmapCursor means the pointer is built from a picture and is not one of the system's
    // standard shapes.
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    QCOMPARE(cursor.hotSpot(), QPoint(5, 0));
    const QImage mask = cursor.mask().toImage();
    QCOMPARE(mask.size(), QSize(32, 32));
    // The fingertip is drawn at the hot spot; the far corner is clear.
    QCOMPARE(mask.pixelIndex(5, 0), mask.pixelIndex(8, 12));
    // The mask's pixels are compared with each other and not with 0 or 1, so it doesn't matter
    // which index stands for a drawn pixel.
    QVERIFY(mask.pixelIndex(31, 31) != mask.pixelIndex(5, 0));
}

void ResourcesTest::questionMark() {
    const QImage image = kb::questionMark().toImage();
    QCOMPARE(image.size(), QSize(16, 16));
    const QColor corner = image.pixelColor(0, 0);
    QVERIFY(corner.lightness() > 180 && corner.saturation() < 40); // light grey
    int yellow = 0, black = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const QColor c = image.pixelColor(x, y);
            // The colour bounds are loose, so slightly different shades still count. More than 20
            // of the 256 pixels must be yellow, and more than 20 nearly black.
            yellow += c.red() > 200 && c.green() > 180 && c.blue() < 80;
            black += c.lightness() < 30;
        }
    QVERIFY(yellow > 20);
    QVERIFY(black > 20);
}

QTEST_MAIN(ResourcesTest)
#include "test_resources.moc"
