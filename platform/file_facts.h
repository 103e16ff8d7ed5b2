#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>
#include <optional>

namespace kb {

// Facts about paths, as the program needs them.
// - isPlainFile: a regular file exists there (links followed); with `visibleOnly` a hidden or
//   system file does not count. Never blocks on a FIFO or device.
// - lastModified: the last-modification time of the file or folder named, in local time, or
//   nothing when the path names none.
// - extractIcon: the first icon that the file holds itself (an icon file, a program with icon
//   resources, a desktop entry's icon), at the large icon size (32 x 32) the shell's own
//   extraction gives; a null image when it holds none.
//   Never opens anything but a regular file and reads a bounded amount.
class FileFacts {
public:
    virtual ~FileFacts() = default;
    virtual bool isPlainFile(const QString& path, bool visibleOnly) = 0;
    virtual std::optional<QDateTime> lastModified(const QString& path) = 0;
    virtual QImage extractIcon(const QString& path) = 0;
};

} // namespace kb
