/*
 * Serialises pictures into the bytes of bitmap, icon, cursor and PNG files, and reduces
 * full-colour images to the palette indices that the low-depth formats need. An image becomes an
 * Indexed through indexExact or indexNearest; pixelRows then packs its indices, and bmp8 or ico
 * puts the headers and colour table in front. Icons and the cursor share iconDirectory, which
 * places finished images behind their directory. Except for PNG, which Qt encodes, the output is
 * appended field by field, so the order of the calls is the file layout.
 */
#include "formats.h"

#include <QBuffer>

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <stdexcept>

namespace kbart {

namespace {

// Low byte first, as these formats store numbers; bits above the sixteenth are dropped.
void put16(QByteArray& b, int v) {
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}
void put32(QByteArray& b, quint32 v) {
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// Rounds a row up to whole 32-bit units: 33 pixels at 1 bit give (33 + 31) / 32 = 2 units, so 8
// bytes.
int rowBytes(int width, int bits) {
    return ((width * bits + 31) / 32) * 4;
}

// The 40-byte header. A `colours` of 0 means the full table for the bit depth, and icon images
// pass twice the picture's height.
void infoHeader(QByteArray& b, int width, int height, int bits, int colours, quint32 imageSize) {
    put32(b, 40);
    put32(b, quint32(width));
    put32(b, quint32(height));
    put16(b, 1);
    put16(b, bits);
    put32(b, 0); // BI_RGB: no compression
    put32(b, imageSize);
    put32(b, 0);
    put32(b, 0);
    put32(b, quint32(colours));
    put32(b, 0);
}

// Entries are stored blue, green, red, zero. Exactly `entries` of them are written, black filling
// up a short palette, because readers find the pixels by the table's full size.
void colourTable(QByteArray& b, const std::vector<QRgb>& palette, int entries) {
    for (int i = 0; i < entries; ++i) {
        QRgb c = i < int(palette.size()) ? palette[i] : qRgb(0, 0, 0);
        b.append(char(qBlue(c)));
        b.append(char(qGreen(c)));
        b.append(char(qRed(c)));
        b.append(char(0));
    }
}

// Rows bottom-up, each padded to four bytes.
QByteArray pixelRows(const Indexed& p, int bits) {
    QByteArray out;
    const int stride = rowBytes(p.width, bits);
    for (int y = p.height - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        for (int x = 0; x < p.width; ++x) {
            unsigned char v = p.pixels[size_t(y) * p.width + x];
            // At 4 bits the left pixel takes the high half: indices 10 and 3 make 0xA3. Indices
            // must stay below 16 there, or they spill into the neighbour. At 1 bit the leftmost
            // pixel is the top bit, so x = 9 sets 0x40 in byte 1, and any nonzero index counts as
            // 1.
            if (bits == 8)
                row[x] = char(v);
            else if (bits == 4)
                row[x / 2] = char(row[x / 2] | (x % 2 ? v : v << 4));
            else if (v)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        }
        out += row;
    }
    return out;
}

// A set bit lets the screen show through. The mask is sized from `pixels`, so an empty
// `transparent` leaves it all zero, which is opaque.
QByteArray andMask(const Indexed& p) {
    Indexed mask{p.width, p.height, {}, std::vector<unsigned char>(p.pixels.size()), {}};
    for (size_t i = 0; i < p.transparent.size(); ++i)
        mask.pixels[i] = p.transparent[i] ? 1 : 0;
    return pixelRows(mask, 1);
}

// A squared distance, good only for comparing. Alpha is ignored, and the largest result, 9 * 255 *
// 255 = 585225, fits an int.
int distance(QRgb a, QRgb b) {
    int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
    // Weighted towards green, as the eye is.
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

QByteArray iconDirectory(int type, const QList<std::pair<QByteArray, std::array<int, 5>>>& images) {
    // Each entry: image bytes, and width, height, colour count, planes/hot x, bits/hot y.
    QByteArray out;
    put16(out, 0);
    put16(out, type);
    put16(out, int(images.size()));
    // Image data starts after the 6-byte header and one 16-byte entry per image. With two images,
    // the first 300 bytes long, the offsets are 38 and 338.
    quint32 offset = 6 + 16 * quint32(images.size());
    for (const auto& [bytes, f] : images) {
        // Sizes are cut to one byte, so 256 is stored as 0, which the format reads as 256.
        out.append(char(f[0]));
        out.append(char(f[1]));
        out.append(char(f[2]));
        out.append(char(0));
        put16(out, f[3]);
        put16(out, f[4]);
        put32(out, quint32(bytes.size()));
        put32(out, offset);
        offset += quint32(bytes.size());
    }
    for (const auto& image : images)
        out += image.first;
    return out;
}

} // namespace

// Alpha is dropped and `transparent` stays empty, so the result is fully opaque. Indices are
// stored in one byte, so `maxColours` must not exceed 256.
Indexed indexExact(const QImage& source, int maxColours) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    Indexed out{image.width(), image.height(), {}, {}, {}};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            QRgb c = image.pixel(x, y) | 0xFF000000u;
            auto it = std::find(out.palette.begin(), out.palette.end(), c);
            if (it == out.palette.end()) {
                if (int(out.palette.size()) == maxColours)
                    throw std::runtime_error("too many colours in a palette picture");
                out.palette.push_back(c);
                // push_back may move the palette's storage, which would leave the old iterator
                // dangling.
                it = out.palette.end() - 1;
            }
            out.pixels.push_back(static_cast<unsigned char>(it - out.palette.begin()));
        }
    return out;
}

Indexed indexNearest(const QImage& source, const std::vector<QRgb>& palette) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    Indexed out{image.width(), image.height(), palette, {}, {}};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            QRgb c = image.pixel(x, y);
            bool clear = qAlpha(c) < 128;
            int best = 0, bestDistance = std::numeric_limits<int>::max();
            // A clear pixel skips the search and keeps index 0; only its transparency flag tells
            // it from a real use of that entry.
            for (size_t i = 0; !clear && i < palette.size(); ++i) {
                int d = distance(c, palette[i]);
                // Strictly less, so the earlier palette entry wins a tie and the result depends on
                // palette order.
                if (d < bestDistance) {
                    bestDistance = d;
                    best = int(i);
                }
            }
            out.pixels.push_back(static_cast<unsigned char>(best));
            out.transparent.push_back(clear);
        }
    return out;
}

QByteArray bmp8(const Indexed& p) {
    const QByteArray rows = pixelRows(p, 8);
    // The pixels start at byte 14 + 40 + 1024 = 1078, which holds only because colourTable writes
    // all 256 entries.
    const quint32 headers = 14 + 40 + 256 * 4;
    QByteArray out;
    out.append("BM");
    put32(out, headers + quint32(rows.size()));
    put32(out, 0);
    put32(out, headers);
    infoHeader(out, p.width, p.height, 8, 256, quint32(rows.size()));
    colourTable(out, p.palette, 256);
    out += rows;
    return out;
}

// Each image is a header, a colour table, the colour rows and then the 1-bit transparency rows, in
// that order. Bits must be 4 or 8, and the palette should have no more than 16 or 256 entries,
// since later ones are not written.
QByteArray ico(const QList<std::pair<Indexed, int>>& picturesAndBits) {
    QList<std::pair<QByteArray, std::array<int, 5>>> images;
    for (const auto& [p, bits] : picturesAndBits) {
        const int colours = 1 << bits;
        const QByteArray xorRows = pixelRows(p, bits);
        const QByteArray andRows = andMask(p);
        QByteArray image;
        // The height counts both masks, as icon images do.
        infoHeader(image, p.width, p.height * 2, bits, 0, quint32(xorRows.size() + andRows.size()));
        colourTable(image, p.palette, colours);
        image += xorRows;
        image += andRows;
        // The directory's colour count is a single byte, so 256 colours are given as 0.
        images.append({image, {p.width, p.height, colours < 256 ? colours : 0, 1, bits}});
    }
    return iconDirectory(1, images);
}

QByteArray monochromeCursor(const QList<const char*>& rows, int hotX, int hotY) {
    // Starts fully transparent with index 0, so short or absent rows leave the screen showing
    // through. Characters other than a space or 'o' come out black, and anything past 32 columns
    // or rows is ignored.
    Indexed p{32,
              32,
              {qRgb(0, 0, 0), qRgb(255, 255, 255)},
              std::vector<unsigned char>(32 * 32),
              std::vector<bool>(32 * 32, true)};
    for (int y = 0; y < int(rows.size()) && y < 32; ++y)
        for (int x = 0; rows[y][x] && x < 32; ++x) {
            char c = rows[y][x];
            if (c == ' ') continue;
            p.transparent[size_t(y) * 32 + x] = false;
            p.pixels[size_t(y) * 32 + x] = c == 'o' ? 1 : 0;
        }
    const QByteArray xorRows = pixelRows(p, 1);
    const QByteArray andRows = andMask(p);
    QByteArray image;
    infoHeader(image, 32, 64, 1, 0, quint32(xorRows.size() + andRows.size()));
    colourTable(image, p.palette, 2);
    image += xorRows;
    image += andRows;
    // In a cursor's directory entry the hot spot takes the two fields that hold planes and bit
    // depth in an icon.
    return iconDirectory(2, {{image, {32, 32, 2, hotX, hotY}}});
}

QByteArray bmp32(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    constexpr quint32 kHeaders = 14 + 108;
    const quint32 pixels = quint32(image.width()) * quint32(image.height()) * 4;
    QByteArray out;
    out.append("BM");
    put32(out, kHeaders + pixels);
    put32(out, 0);
    put32(out, kHeaders);
    put32(out, 108); // the version 4 header, which has room for the alpha mask
    put32(out, quint32(image.width()));
    put32(out, quint32(image.height()));
    put16(out, 1);
    put16(out, 32);
    put32(out, 3); // BI_BITFIELDS
    put32(out, pixels);
    put32(out, 2835); // 72 dots per inch
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    // The masks match the layout of QRgb, so each pixel below can be written as one number,
    // landing as blue, green, red, alpha. Four-byte pixels need no row padding.
    for (quint32 mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u})
        put32(out, mask);
    put32(out, 0x73524742); // 'sRGB': no end points or gamma follow
    out.append(48, '\0');
    for (int y = image.height() - 1; y >= 0; --y) { // rows bottom-up
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            put32(out, row[x]);
    }
    return out;
}

QByteArray png(const QImage& image) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file name to infer it from.
    image.save(&buffer, "PNG");
    return out;
}

// Uses the same alpha limit as indexNearest, so pixels that will be transparent take no palette
// entries. Alpha is then forced to opaque, which counts equal colours of different alpha together.
// The result is shorter than `colours` when the picture has fewer.
std::vector<QRgb> popularPalette(const QImage& source, int colours) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) >= 128) ++counts[image.pixel(x, y) | 0xFF000000u];
    std::vector<std::pair<QRgb, int>> ranked(counts.begin(), counts.end());
    // The map yields colours in ascending order and the stable sort keeps that order among equal
    // counts, so ties come out the same on every run.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<QRgb> palette;
    for (size_t i = 0; i < ranked.size() && int(i) < colours; ++i)
        palette.push_back(ranked[i].first);
    return palette;
}

// The position is the index written to the file: 7 is the light grey and 8 the dark one, with the
// full-strength colours from 9 on.
std::vector<QRgb> vgaPalette() {
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

} // namespace kbart
