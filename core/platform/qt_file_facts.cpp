#include "qt_file_facts.h"

#include <QFileInfo>

namespace kb {

bool QtFileFacts::isPlainFile(const QString& path, bool visibleOnly) {
    if (path.isEmpty())
        return false;
    QFileInfo info(path);
    if (!info.isFile()) // follows links; a folder, FIFO or device is no plain file
        return false;
    // On Linux a name starting with a dot is what counts as hidden.
    return !(visibleOnly && info.fileName().startsWith(QLatin1Char('.')));
}

std::optional<QDateTime> QtFileFacts::lastModified(const QString& path) {
    if (path.isEmpty())
        return std::nullopt;
    QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    return info.lastModified();
}

QImage QtFileFacts::extractIcon(const QString&) { return {}; }

} // namespace kb
