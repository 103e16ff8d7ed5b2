#include "skin/skin_picture.h"

#include "formats/bitmap_header.h"
#include "system/open_regular.h"

#include <QFile>
#include <QImage>
#include <QImageReader>

namespace kb {

namespace {

bool withinLimits(QSize size) {
    return size.isValid() && !size.isEmpty() && size.width() <= kMaxSkinPictureSide &&
           size.height() <= kMaxSkinPictureSide &&
           qint64(size.width()) * size.height() <= kMaxSkinPicturePixels;
}

} // namespace

QPixmap loadSkinPicture(const QString& path) {
    // Qt's reader is handed the opened file, never the name: a FIFO or device put in its place
    // would block it or flood it.
    const std::unique_ptr<QFile> file = openRegularFileDevice(path);
    if (!file) return {};
    const QByteArray head = file->read(kBitmapHeadBytes);
    std::optional<BitmapHeader> bitmap = readBitmapHeader(head);
    if (looksLikeBitmap(head)) {
        // Qt's reader fills the rows missing from an uncompressed bitmap cut short with black
        // and calls that a success.
        if (!bitmap || file->size() < bitmap->expectedFileSize()) return {};
    }
    if (!file->seek(0)) return {};
    QImageReader reader(file.get());
    reader.setDecideFormatFromContent(true);
    // For a bitmap stored top-down Qt reports the height as the header has it, negative.
    const QSize size = bitmap ? bitmap->size : reader.size();
    if (!withinLimits(size)) return {};
    QImage image;
    if (!reader.read(&image) || image.isNull() || image.size() != size) return {};
    return QPixmap::fromImage(std::move(image));
}

} // namespace kb
