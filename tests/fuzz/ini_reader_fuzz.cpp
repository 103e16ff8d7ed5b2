// Feeds arbitrary bytes to the skin information reader as file contents. The first byte
// picks the key looked up, so that values of every kind are reached and cut.
#include "formats/ini_reader.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char* const kKeys[] = {"Name", "Author", "Comment", "Contact", "Hp", "名前"};
    if (size == 0) return 0;
    const QByteArray content(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QString key = QString::fromUtf8(kKeys[data[0] % 6]);
    const QString value = kb::profileValue(content, QStringLiteral("General"), key);
    // A value never holds more characters than the 254 bytes it came from.
    if (value.size() > kb::kMaxProfileValueBytes) __builtin_trap();
    (void)kb::profileValue(content, QString::fromUtf8("一般"), key);
    return 0;
}
