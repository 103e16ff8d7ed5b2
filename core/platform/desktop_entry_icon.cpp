/*
 * Walks the entry line by line, tracking whether the current group is the main one, and returns
 * the first Icon value found there.
 */
#include "desktop_entry_icon.h"

#include <QByteArray>
#include <QList>

namespace kb {

QString desktopEntryIcon(QByteArrayView text) {
    bool inMain = false;
    for (QByteArrayView line : QByteArray::fromRawData(text.data(), text.size()).split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            inMain = line == "[Desktop Entry]";
            continue;
        }
        if (!inMain || line.startsWith('#')) continue;
        const qsizetype eq = line.indexOf('=');
        // The whole key must match, so a localised Icon[de] is passed over.
        if (eq < 0 || line.first(eq).trimmed() != "Icon") continue;
        return QString::fromUtf8(line.sliced(eq + 1).trimmed());
    }
    return {};
}

} // namespace kb
