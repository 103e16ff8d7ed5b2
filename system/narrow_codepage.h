#pragma once

#include <QByteArray>
#include <QString>

namespace kb {

// The system's narrow code page, code page 932. Bytes that do not decode become U+FFFD;
// characters with no code in the page become '?'.
QByteArray toNarrow(const QString& text);
QString fromNarrow(const QByteArray& bytes);

// Lead bytes of the page's double-byte characters.
constexpr bool isLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

} // namespace kb
