/*
 * Hands each lookup unchanged to the program's own INI reader and keeps no state.
 */
#include "platform/qt/profile_strings_qt.h"

#include "formats/ini_reader.h"

namespace kb {

QString IniProfileStrings::read(const QString& file, const QString& section, const QString& key) {
    return readProfileValue(file, section, key);
}

} // namespace kb
