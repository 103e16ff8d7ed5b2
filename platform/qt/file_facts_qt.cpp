#include "platform/qt/file_facts_qt.h"

#include "formats/icon_image.h"
#include "formats/icon_readers.h"
#include "formats/regular_file.h"

#include <QBuffer>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>

namespace kb {

bool QtFileFacts::isPlainFile(const QString& path, bool visibleOnly) {
    if (path.isEmpty()) return false;
    QFileInfo info(path);
    if (!info.isFile()) // follows links; a folder, FIFO or device is no plain file
        return false;
    // On Linux a name starting with a dot is what counts as hidden.
    return !(visibleOnly && info.fileName().startsWith(QLatin1Char('.')));
}

std::optional<QDateTime> QtFileFacts::lastModified(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    QFileInfo info(path);
    if (!info.exists()) return std::nullopt;
    return info.lastModified();
}

namespace {

// Enough for any icon file or for the headers, tables and one image of a program.
constexpr qint64 kReadBudget = 4 << 20;

bool isIcoHeader(QByteArrayView head) {
    return head.size() >= 4 && head.startsWith(QByteArrayView("\0\0\1\0", 4));
}

} // namespace

QImage QtFileFacts::pictureFile(const QString& path) {
    auto source = openRegularFile(path, kReadBudget);
    if (!source) return {};
    if (isIcoHeader(source->read(0, 4))) return readIcoFile(*source);
    QByteArray bytes = source->read(0, qMin(source->size(), kReadBudget / 2));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QSize size = reader.size();
    if (size.isValid() && (size.width() > 1024 || size.height() > 1024))
        reader.setScaledSize(size.scaled(kLargeIconSize, kLargeIconSize, Qt::KeepAspectRatio));
    return toLargeIcon(reader.read());
}

QImage QtFileFacts::desktopEntryPicture(const QString&) {
    return {};
}

QImage QtFileFacts::extractIcon(const QString& path) {
    auto source = openRegularFile(path, kReadBudget);
    if (!source) return {};
    // What a file holds decides, not its name; only desktop entries are known by their name.
    QByteArray head = source->read(0, qMin<qint64>(source->size(), 4));
    if (isIcoHeader(head)) return readIcoFile(*source);
    if (head.startsWith("MZ")) return readPeIcon(*source);
    if (path.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive))
        return desktopEntryPicture(path);
    return {};
}

} // namespace kb
