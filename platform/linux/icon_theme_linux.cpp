/*
 * Turns a desktop entry's Icon value into an image, trying an absolute file, then the icon theme,
 * then loose pictures in pixmaps/. The first source that matches decides, and a null image stands
 * for every failure.
 */
#include "platform/linux/icon_theme_linux.h"

#include "formats/desktop_entry.h"
#include "system/open_regular.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImageReader>
#include <QStandardPaths>

namespace kb {

QImage desktopEntryIcon(const QString& path, int size) {
    const std::optional<DesktopEntry> entry = readDesktopEntry(path);
    return entry ? namedIcon(entry->icon, size) : QImage();
}

QImage namedIcon(const QString& icon, int size) {
    if (icon.isEmpty()) return {};
    constexpr qint64 kMaxIconFile = 8 * 1024 * 1024;
    auto loadFile = [size](const QString& file) -> QImage {
        const std::unique_ptr<QFile> device = openRegularFileDevice(file);
        if (!device || device->size() > kMaxIconFile) return {};
        QImageReader reader(device.get());
        // Only a larger picture is scaled, keeping its shape: 512x256 at size 128 is read as
        // 128x64, while 16x16 stays as it is.
        if (reader.size().isValid() &&
            (reader.size().width() > size || reader.size().height() > size))
            reader.setScaledSize(reader.size().scaled(size, size, Qt::KeepAspectRatio));
        return reader.read();
    };
    if (QDir::isAbsolutePath(icon)) return loadFile(icon);
    // A name from the icon theme; old entries add an extension the theme lookup does not want.
    QString name = icon;
    // Every extension here has four characters, hence the fixed chop: firefox.png becomes firefox.
    for (const char* ext : {".png", ".svg", ".xpm"})
        if (name.endsWith(QLatin1String(ext))) name.chop(4);
    const QIcon themed = QIcon::fromTheme(name);
    if (!themed.isNull()) return themed.pixmap(size, size).toImage();
    // The icon theme's last resort: loose pictures in pixmaps/.
    for (const char* ext : {".png", ".xpm", ".svg"}) {
        const QString file =
            QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                   QStringLiteral("pixmaps/") + name + QLatin1String(ext));
        // The first file located is final: if it cannot be read, the result is null and the
        // remaining extensions are not tried.
        if (!file.isEmpty()) return loadFile(file);
    }
    return {};
}

} // namespace kb
