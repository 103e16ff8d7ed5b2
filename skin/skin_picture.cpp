#include "skin/skin_picture.h"

#include "platform/open_regular.h"

#include <QFile>
#include <QImage>
#include <QImageReader>

namespace kb {

namespace {

qint64 le(const QByteArray& b, int at, int width) {
    quint32 v = 0;
    for (int i = width - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return width == 4 ? qint64(qint32(v)) : qint64(v);
}

// An uncompressed Windows bitmap whose file ends before its last pixel row. Qt's reader fills
// the missing rows with black and calls that a success.
bool truncatedBitmap(QFile& file) {
    if (!file.seek(0)) return true;
    const QByteArray head = file.read(54);
    if (head.size() < 2 || !head.startsWith("BM"))
        return false; // some other format: its own reader judges it
    if (head.size() < 54 || le(head, 14, 4) < 40) return head.size() < 54;
    const qint64 width = le(head, 18, 4), height = le(head, 22, 4), bits = le(head, 28, 2);
    const qint64 compression = le(head, 30, 4);
    if (compression != 0 && compression != 3) // run-length data has no fixed size
        return false;
    const qint64 rows = height < 0 ? -height : height;
    const qint64 stride = ((width * bits + 31) / 32) * 4;
    return file.size() < le(head, 10, 4) + stride * rows;
}

} // namespace

QPixmap loadSkinPicture(const QString& path) {
    // Qt's reader is handed the opened file, never the name: a FIFO or device put in its place
    // would block it or flood it.
    const std::unique_ptr<QFile> file = openRegularFileDevice(path);
    if (!file || truncatedBitmap(*file) || !file->seek(0)) return {};
    QImageReader reader(file.get());
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || size.width() > kMaxSkinPictureSide ||
        size.height() > kMaxSkinPictureSide ||
        qint64(size.width()) * size.height() > kMaxSkinPicturePixels)
        return {};
    QImage image;
    if (!reader.read(&image) || image.isNull() || image.size() != size) return {};
    return QPixmap::fromImage(std::move(image));
}

} // namespace kb
