/*
 * Turns an icon file into one large icon. The directory is read first, chooseIconEntry picks one
 * record from it, and just that image's bytes are then read, decoded and scaled.
 */
#include "formats/byte_source.h"
#include "formats/icon_image.h"
#include "formats/icon_readers.h"
#include "formats/little_endian.h"

namespace kb {

namespace {

// No icon image is bigger than an uncompressed 256 x 256 one with its mask.
constexpr qint64 kMaxImageBytes = 1 << 20;

} // namespace

QImage readIcoFile(ByteSource& source) {
    QByteArray header = source.read(0, 6);
    if (header.size() != 6 || le16(header, 0) != 0 || le16(header, 2) != 1) return {};
    const int count = int(le16(header, 4));
    if (count == 0) return {};
    QByteArray dir = source.read(6, qint64(count) * 16);
    if (dir.isEmpty()) return {};
    std::vector<IconEntry> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back(
            {std::uint8_t(dir[i * 16]), std::uint8_t(dir[i * 16 + 1]), int(le16(dir, i * 16 + 6))});
    // The count is at least 1 here, so the index cannot be -1.
    const int chosen = chooseIconEntry(entries);
    // Offsets are within the directory: record 2 has its size at 40 and its file offset at 44.
    const qint64 size = le32(dir, chosen * 16 + 8);
    const qint64 offset = le32(dir, chosen * 16 + 12);
    if (size > kMaxImageBytes) return {};
    return toLargeIcon(decodeIconImage(source.read(offset, size)));
}

} // namespace kb
