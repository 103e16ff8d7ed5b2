#pragma once

#include <QByteArrayView>
#include <QString>

namespace kb {

// The Icon key of a desktop entry's [Desktop Entry] group: a theme icon name or an absolute
// path; empty when there is none.
QString desktopEntryIcon(QByteArrayView text);

} // namespace kb
