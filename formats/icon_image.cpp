/*
 * Picks, decodes and scales icon images. decodeIconImage goes by the leading bytes: a PNG
 * signature leads to Qt's reader, and anything else is taken as a bitmap and unpacked by hand into
 * ARGB32. Both paths give a null image for what they refuse, and toLargeIcon passes that through,
 * so the two calls can be chained without a check between them.
 */
#include "formats/icon_image.h"

#include "formats/little_endian.h"

#include <QBuffer>
#include <QImageReader>

#include <cstdint>
#include <cstdlib>

namespace kb {

namespace {

// Icons are small; anything claiming more is not an icon the program wants to draw.
constexpr int kMaxSide = 1024;

QImage decodePng(QByteArrayView data) {
    QByteArray bytes = data.toByteArray();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    // The size is taken from the header before the pixels are decoded, so an oversized image is
    // refused without the cost of unpacking it.
    QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxSide || size.height() > kMaxSide) return {};
    return reader.read();
}

QImage decodeDib(QByteArrayView d) {
    if (d.size() < 40) return {};
    const std::uint32_t headerSize = le32(d, 0);
    const auto width = std::int32_t(le32(d, 4));
    const auto doubleHeight = std::int32_t(le32(d, 8));
    const std::uint32_t bpp = le16(d, 14);
    const std::uint32_t compression = le32(d, 16);
    std::uint32_t coloursUsed = le32(d, 32);
    if (headerSize < 40 || headerSize > std::uint32_t(d.size())) return {};
    // Icons store bottom-up bitmaps whose height covers the colour image and the mask.
    if (width <= 0 || width > kMaxSide || doubleHeight <= 0 || doubleHeight > 2 * kMaxSide)
        return {};
    // A stored height of 64 means 32 colour rows and 32 mask rows; a stored height of 1 halves to
    // 0 and is refused.
    const int height = doubleHeight / 2;
    if (height == 0) return {};
    // Only plain RGB; 32-bit icons may call their standard layout bit fields.
    if (!(compression == 0 || (compression == 3 && bpp == 32))) return {};
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return {};

    qsizetype at = headerSize;
    if (compression == 3) at += 12; // the three masks that follow a plain header
    std::vector<QRgb> palette;
    if (bpp <= 8) {
        std::uint32_t full = 1u << bpp;
        if (coloursUsed == 0 || coloursUsed > full) coloursUsed = full;
        if (at + qsizetype(coloursUsed) * 4 > d.size()) return {};
        for (std::uint32_t i = 0; i < coloursUsed; ++i, at += 4)
            palette.push_back(
                qRgb(std::uint8_t(d[at + 2]), std::uint8_t(d[at + 1]), std::uint8_t(d[at])));
        // Padding with black up to the full size keeps every index a pixel can hold inside the
        // palette, even when the file lists fewer colours.
        palette.resize(full, qRgb(0, 0, 0));
    }

    // Rows are padded to a multiple of 4 bytes: 10 pixels at 24 bits are 240 bits, rounded up to
    // 256, so 32 bytes.
    const qsizetype stride = ((qsizetype(width) * bpp + 31) / 32) * 4;
    const qsizetype maskStride = ((qsizetype(width) + 31) / 32) * 4;
    const qsizetype colourBytes = stride * height;
    if (at + colourBytes > d.size()) return {};
    const qsizetype maskAt = at + colourBytes;
    // A file cut off after the colour image still shows it, opaque.
    const bool hasMask = maskAt + maskStride * height <= d.size();

    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull()) return {};
    bool anyAlpha = false;
    for (int row = 0; row < height; ++row) {
        // Rows are stored bottom first, so the image's top row comes from the last stored one.
        const qsizetype line = at + qsizetype(height - 1 - row) * stride;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int x = 0; x < width; ++x) {
            QRgb px;
            switch (bpp) {
            case 1:
                // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
                px = palette[(std::uint8_t(d[line + x / 8]) >> (7 - x % 8)) & 1];
                break;
            case 4:
                // Even x takes the high half of the byte, odd x the low half.
                px = palette[(std::uint8_t(d[line + x / 2]) >> (x % 2 ? 0 : 4)) & 0xF];
                break;
            case 8:
                px = palette[std::uint8_t(d[line + x])];
                break;
            case 16: {
                std::uint32_t v = le16(d, line + 2 * x);
                // Each channel has 5 bits, stretched from 0..31 to 0..255: 16 becomes 131. The top
                // bit is ignored.
                px = qRgb(((v >> 10) & 31) * 255 / 31, ((v >> 5) & 31) * 255 / 31,
                          (v & 31) * 255 / 31);
                break;
            }
            case 24: {
                qsizetype p = line + 3 * qsizetype(x);
                px = qRgb(std::uint8_t(d[p + 2]), std::uint8_t(d[p + 1]), std::uint8_t(d[p]));
                break;
            }
            default: {
                std::uint32_t v = le32(d, line + 4 * qsizetype(x));
                px = qRgba((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF, v >> 24);
                anyAlpha = anyAlpha || (v >> 24) != 0;
                break;
            }
            }
            out[x] = bpp == 32 ? px : (px | 0xFF000000u);
        }
    }
    // A 32-bit image without any alpha is an old-style one: its mask says what shows.
    if (bpp == 32 && !anyAlpha)
        for (int row = 0; row < height; ++row) {
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(row));
            for (int x = 0; x < width; ++x)
                out[x] |= 0xFF000000u;
        }
    // This has to follow the step that makes pixels opaque, which would otherwise undo the cleared
    // ones. An image with alpha of its own keeps it and its mask is ignored.
    if (hasMask && (bpp != 32 || !anyAlpha)) {
        for (int row = 0; row < height; ++row) {
            const qsizetype line = maskAt + qsizetype(height - 1 - row) * maskStride;
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(row));
            for (int x = 0; x < width; ++x)
                if ((std::uint8_t(d[line + x / 8]) >> (7 - x % 8)) & 1) out[x] = 0;
        }
    }
    return image;
}

} // namespace

int chooseIconEntry(const std::vector<IconEntry>& entries) {
    int best = -1;
    // The longer side stands for the entry, so 16 x 32 counts as 32.
    auto side = [](const IconEntry& e) {
        return qMax(e.width ? e.width : 256, e.height ? e.height : 256);
    };
    // Ranks: exactly large size first, then the smallest larger one, then the largest smaller
    // one; more colours break a tie.
    auto better = [&](const IconEntry& a, const IconEntry& b) {
        // Sides 24, 48 and 64 give 48; with only 16 and 24 the choice is 24.
        int sa = side(a), sb = side(b);
        if (sa != sb) {
            bool aBig = sa >= kLargeIconSize, bBig = sb >= kLargeIconSize;
            if (aBig != bBig) return aBig;
            return aBig ? sa < sb : sa > sb;
        }
        return a.bitCount > b.bitCount;
    };
    // The comparison is strict, so of equal entries the earliest stays chosen.
    for (int i = 0; i < int(entries.size()); ++i)
        if (best < 0 || better(entries[i], entries[best])) best = i;
    return best;
}

QImage decodeIconImage(QByteArrayView data) {
    if (data.startsWith("\x89PNG")) return decodePng(data);
    return decodeDib(data);
}

QImage toLargeIcon(const QImage& image) {
    if (image.isNull() || image.size() == QSize(kLargeIconSize, kLargeIconSize)) return image;
    // The longer side becomes 32 and the other follows: 64 x 32 gives 32 x 16.
    return image.scaled(kLargeIconSize, kLargeIconSize, Qt::KeepAspectRatio,
                        Qt::SmoothTransformation);
}

} // namespace kb
