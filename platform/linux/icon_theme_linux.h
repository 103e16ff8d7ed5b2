#pragma once

#include <QImage>
#include <QString>

namespace kb {

// The picture an entry's Icon names, at about `size` pixels: an absolute file or a name from
// the icon theme. A null image when the entry names none that can be found.
QImage desktopEntryIcon(const QString& path, int size);

// The same for an Icon value already read from its entry.
QImage namedIcon(const QString& icon, int size);

} // namespace kb
