#include "skin_picture.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace kb {

QPixmap loadSkinPicture(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) // a FIFO would block, a device flood
        return {};
    QImageReader reader(path);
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
