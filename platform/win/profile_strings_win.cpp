#include "platform/win/profile_strings_win.h"

#include "formats/ini_reader.h"
#include "formats/utf8.h"
#include "system/narrow_codepage.h"
#include "system/open_regular.h"
#include "system/win/wide_text_win.h"

#include <QDir>
#include <QFileInfo>

namespace kb {

namespace {

// The file's name as the narrow call can take it: in the ANSI code page when every character
// has a code there, else the file's short (8.3) name, which is plain ASCII where the volume
// keeps short names.
QByteArray narrowPath(const QString& path) {
    const QByteArray narrow = toNarrow(path);
    if (fromNarrow(narrow) == path) return narrow;
    wchar_t shortPath[MAX_PATH] = {};
    const DWORD length = GetShortPathNameW(wide(path), shortPath, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    return toNarrow(fromWide(shortPath, length));
}

QString decode(const QByteArray& bytes) {
    return isUtf8(bytes) ? QString::fromUtf8(bytes) : fromNarrow(bytes);
}

} // namespace

QString WinProfileStrings::read(const QString& file, const QString& section, const QString& key) {
    // Only a regular file: the call would open a device or a pipe as readily. A relative name
    // is taken from the current folder, as every other file of the skin is, not from the
    // Windows folder where the call would look for it.
    if (!openRegularFileDevice(file)) return {};
    const QByteArray path =
        narrowPath(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()));
    if (path.isEmpty()) return {};
    char value[kMaxProfileValueBytes + 1] = {};
    const DWORD length =
        GetPrivateProfileStringA(toNarrow(section).constData(), toNarrow(key).constData(), "",
                                 value, sizeof value, path.constData());
    // The text ends at its NUL: Wine counts a character it could not fit in the length.
    QByteArray bytes(value, int(qstrnlen(value, length)));
    // The cut at the buffer may fall inside a double-byte character: its lead byte goes.
    qsizetype i = 0;
    while (i < bytes.size())
        i += IsDBCSLeadByte(static_cast<BYTE>(bytes[i])) ? 2 : 1;
    if (i > bytes.size()) bytes.chop(1);
    return decode(bytes);
}

} // namespace kb
