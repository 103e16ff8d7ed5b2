/*
 * Reads the size, depth, compression and pixel offset from the first bytes of a Windows bitmap
 * without decoding it, and works out from them how long the file has to be.
 */
#include "formats/bitmap_header.h"

#include "formats/little_endian.h"

namespace kb {

namespace {

constexpr qsizetype kFileHeader = 14;
constexpr std::uint32_t kCoreHeader = 12; // OS/2: 16-bit width and height, never top-down
constexpr std::uint32_t kInfoHeader = 40;

} // namespace

qint64 BitmapHeader::expectedFileSize() const {
    if (compression == 1 || compression == 2) return 0;
    // Rows are padded to four bytes: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 gives 3
    // words, so 12 bytes.
    const qint64 stride = ((qint64(size.width()) * bits + 31) / 32) * 4;
    return pixelOffset + stride * size.height();
}

bool looksLikeBitmap(QByteArrayView head) {
    return head.size() >= 2 && head[0] == 'B' && head[1] == 'M';
}

std::optional<BitmapHeader> readBitmapHeader(QByteArrayView head) {
    // These 18 bytes reach to the end of the header size field, which decides the layout read
    // next.
    if (!looksLikeBitmap(head) || head.size() < kFileHeader + 4) return std::nullopt;
    BitmapHeader h;
    h.pixelOffset = le32(head, 10);
    const std::uint32_t infoSize = le32(head, kFileHeader);
    if (infoSize == kCoreHeader) {
        if (head.size() < kFileHeader + kCoreHeader) return std::nullopt;
        h.size = QSize(int(le16(head, 18)), int(le16(head, 20)));
        h.bits = int(le16(head, 24));
        return h;
    }
    if (infoSize < kInfoHeader || head.size() < kFileHeader + kInfoHeader) return std::nullopt;
    const qint64 width = qint32(le32(head, 18));
    // Widened to 64 bits before the sign is dropped, since -2147483648 has no positive counterpart
    // in 32 bits.
    const qint64 height = qint32(le32(head, 22));
    h.topDown = height < 0;
    // Kept inside int: anything this large is refused by the caller's limits anyway.
    auto clamp = [](qint64 v) { return int(qMin<qint64>(v, 1 << 30)); };
    h.size = QSize(clamp(width), clamp(height < 0 ? -height : height));
    h.bits = int(le16(head, 28));
    h.compression = int(le32(head, 30));
    return h;
}

} // namespace kb
