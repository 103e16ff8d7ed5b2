#include "platform/linux/file_facts_linux.h"

#include "formats/desktop_entry.h"
#include "formats/icon_image.h"
#include "platform/linux/icon_theme_linux.h"

#include <QFileInfo>

namespace kb {

// The entry's Icon: a picture file it names, read like any icon file, or a name from the theme.
QImage LinuxFileFacts::desktopEntryPicture(const QString& path) {
    const std::optional<DesktopEntry> entry = readDesktopEntry(path);
    if (!entry || entry->icon.isEmpty()) return {};
    if (QFileInfo(entry->icon).isAbsolute()) return pictureFile(entry->icon);
    return toLargeIcon(desktopEntryIcon(path, kLargeIconSize));
}

} // namespace kb
