#include "resources/resources.h"

#include <QBitmap>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

// The resource file is compiled into a static library, whose registration is only linked in
// when something calls it.
static void registerResources() {
    Q_INIT_RESOURCE(resources);
}

namespace kb {

namespace {

void ensureRegistered() {
    static const bool done = (registerResources(), true);
    (void)done;
}

// The program's own pictures, read in the format their names give. Left to guess, the reader
// first asks every image plugin whether it knows the data, which loads them all and the
// libraries behind them (JPEG, GIF, ICO) into a program that never needs them at the start.
QPixmap picture(const QString& path) {
    ensureRegistered();
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

quint32 le(const QByteArray& b, qsizetype at, int width) {
    quint32 v = 0;
    for (int i = width - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

// The monochrome 32 x 32 cursor file built with the program: its XOR and AND masks become the
// cursor's bitmap and mask. A null cursor when the data is not that shape.
QCursor monochromeCursor(const QByteArray& cur) {
    constexpr int kSide = 32, kStride = 4, kColourTable = 8, kHeader = 40;
    if (cur.size() < 22 || le(cur, 2, 2) != 2 || le(cur, 4, 2) < 1) return {};
    const int hotX = int(le(cur, 10, 2)), hotY = int(le(cur, 12, 2));
    const qsizetype at = le(cur, 18, 4);
    const qsizetype xorAt = at + kHeader + kColourTable, andAt = xorAt + kSide * kStride;
    if (at < 22 || andAt + kSide * kStride > cur.size() || le(cur, at + 14, 2) != 1) return {};
    QImage bitmap(kSide, kSide, QImage::Format_Mono), mask(kSide, kSide, QImage::Format_Mono);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const qsizetype row = (kSide - 1 - y) * kStride + x / 8; // rows are bottom-up
            const int bit = 0x80 >> (x % 8);
            const bool white = cur[xorAt + row] & bit, clear = cur[andAt + row] & bit;
            // Qt's cursor bitmap: 1 is black; the mask: 1 is drawn.
            bitmap.setPixel(x, y, !clear && !white ? 1 : 0);
            mask.setPixel(x, y, clear ? 0 : 1);
        }
    return QCursor(QBitmap::fromImage(bitmap), QBitmap::fromImage(mask), hotX, hotY);
}

} // namespace

QIcon programIcon() {
    // Decoded once: the application, the splash and the bar all take it during the start.
    static const QIcon icon = [] {
        QIcon built;
        for (int size : {16, 32, 48, 128})
            built.addPixmap(picture(QStringLiteral(":/kb/icons/kestrelbar-%1.bmp").arg(size)));
        return built;
    }();
    return icon;
}

QPixmap builtInBitmap(int id) {
    if (id < 1000 || id > 1004) return {};
    return picture(QStringLiteral(":/kb/bitmaps/%1.bmp").arg(id));
}

QCursor handCursor() {
    ensureRegistered();
    QFile file(QStringLiteral(":/kb/cursors/hand.cur"));
    QCursor cursor;
    if (file.open(QIODevice::ReadOnly)) cursor = monochromeCursor(file.readAll());
    if (cursor.bitmap().isNull()) return QCursor(Qt::PointingHandCursor);
    return cursor;
}

QPixmap questionMark() {
    return picture(QStringLiteral(":/kb/pictures/question.bmp"));
}

} // namespace kb
