/*
 * Builds a complete bitmap file in memory from a BitmapLayout, a size and two colours. bitmapBytes
 * encodes the pixel rows first, then the palette and the info header, because the headers state
 * the size of the pixel data and where it starts; the parts are joined in file order at the end.
 * The layout is not checked, so the caller must ask for a combination that exists.
 */
#pragma once

// Windows bitmaps in the layouts editors write, made byte by byte: Qt's own writer knows only
// one. The picture is two colours in quarters (`first` top left and bottom right, `second`
// the others), so a picture stored upside down or mirrored reads back wrong.

#include <QByteArray>
#include <QRgb>
#include <QSize>
#include <QtEndian>

namespace kbtest {

// These numbers go into the header's compression field as they are.
enum : int { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

// kRle8 goes with 8 bits, kRle4 with 4, and kBitFields with 16 or 32. A core header records
// neither the compression nor the row order, so it suits plain bottom-up pictures.
struct BitmapLayout {
    int bits = 24;
    int compression = kRgb;
    bool topDown = false;
    int headerSize = 40; // 12 (OS/2 core), 40, 108 (V4) or 124 (V5)
};

inline QByteArray bitmapBytes(const BitmapLayout& layout, QSize size, QRgb first, QRgb second) {
    const int w = size.width(), h = size.height();
    const bool core = layout.headerSize == 12;
    // Gives the colour's index by quarter: in a 4 by 4 picture (0,0) and (3,3) give 0, (3,0) and
    // (0,3) give 1. With an odd width or height the left or top part is the smaller one.
    auto indexAt = [&](int x, int y) { return (x < w / 2) == (y < h / 2) ? 0 : 1; };
    auto put16 = [](QByteArray& b, quint32 v) {
        b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
    };
    auto put32 = [&](QByteArray& b, quint32 v) {
        put16(b, v & 0xFFFF);
        put16(b, v >> 16);
    };

    // The masks of 16 and 32 bits with bit fields: 5-6-5, and red in the top byte.
    const bool fields = layout.compression == kBitFields;
    const quint32 rMask = layout.bits == 16 ? 0xF800 : 0xFF000000;
    const quint32 gMask = layout.bits == 16 ? 0x07E0 : 0x00FF0000;
    const quint32 bMask = layout.bits == 16 ? 0x001F : 0x0000FF00;
    // Pure red becomes 0xF800 with 16-bit fields and 0x7C00 in the plain 5-5-5 form. At 32 bits it
    // is 0xFF000000 with fields and 0x00FF0000 without, so a reader that ignores the masks gets
    // the wrong colours.
    auto packed = [&](QRgb c) -> quint32 {
        if (layout.bits == 16 && fields)
            return quint32(qRed(c) >> 3) << 11 | quint32(qGreen(c) >> 2) << 5 |
                   quint32(qBlue(c) >> 3);
        if (layout.bits == 16)
            return quint32(qRed(c) >> 3) << 10 | quint32(qGreen(c) >> 3) << 5 |
                   quint32(qBlue(c) >> 3);
        if (fields)
            return quint32(qRed(c)) << 24 | quint32(qGreen(c)) << 16 | quint32(qBlue(c)) << 8;
        return quint32(qRed(c)) << 16 | quint32(qGreen(c)) << 8 | quint32(qBlue(c));
    };
    const QRgb colours[2] = {first, second};

    QByteArray pixels;
    // Uncompressed rows are padded to whole 4-byte units: 5 pixels of 24 bits fill 15 bytes, and
    // (120 + 31) / 32 * 4 gives 16.
    const int rowBytes = ((w * layout.bits + 31) / 32) * 4;
    for (int r = 0; r < h; ++r) {
        const int y = layout.topDown ? r : h - 1 - r;
        QByteArray row;
        if (layout.compression == kRle8 || layout.compression == kRle4) {
            for (int x = 0; x < w;) {
                const int index = indexAt(x, y);
                int run = 0;
                // The count must fit one byte, so a run of 300 is written as 255 and 45. The first
                // pixel matches itself, so a run is at least 1 and cannot be taken for the zero
                // that starts an escape.
                while (x + run < w && indexAt(x + run, y) == index && run < 255)
                    ++run;
                // An RLE4 value byte holds two pixels, so index 1 becomes 0x11 to fill both
                // halves.
                row.append(char(run)).append(
                    char(layout.compression == kRle4 ? index * 0x11 : index));
                x += run;
            }
            row.append(char(0)).append(char(0)); // end of line
            pixels += row;
            continue;
        }
        if (layout.bits <= 8) {
            quint32 acc = 0;
            int filled = 0;
            for (int x = 0; x < w; ++x) {
                // The leftmost pixel ends up in the highest bits. With 4 bits and the indexes 0,
                // 1, 1 the first byte is 0x01, and the leftover 1 is shifted up to 0x10 after the
                // loop.
                acc = (acc << layout.bits) | quint32(indexAt(x, y));
                filled += layout.bits;
                if (filled == 8) {
                    row.append(char(acc));
                    acc = 0;
                    filled = 0;
                }
            }
            if (filled) row.append(char(acc << (8 - filled)));
        } else {
            for (int x = 0; x < w; ++x) {
                const quint32 v = packed(colours[indexAt(x, y)]);
                if (layout.bits == 16)
                    put16(row, v);
                else if (layout.bits == 24)
                    row.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)).append(char(v >> 16));
                else
                    put32(row, v);
            }
        }
        row.append(QByteArray(rowBytes - row.size(), '\0'));
        pixels += row;
    }
    if (layout.compression == kRle8 || layout.compression == kRle4)
        pixels.append(char(0)).append(char(1)); // end of bitmap

    QByteArray palette;
    if (layout.bits <= 8) {
        // A core header has no field for the number of colours, so its table must be full: 256
        // entries of 3 bytes at 8 bits, those past the second repeating the first colour. The
        // other headers declare 2 entries, of 4 bytes each.
        const int entries = core ? 1 << layout.bits : 2;
        for (int i = 0; i < entries; ++i) {
            const QRgb c = colours[i < 2 ? i : 0];
            palette.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c)));
            if (!core) palette.append('\0');
        }
    }

    QByteArray info;
    put32(info, quint32(layout.headerSize));
    if (core) {
        put16(info, quint32(w));
        put16(info, quint32(h));
        put16(info, 1);
        put16(info, quint32(layout.bits));
    } else {
        put32(info, quint32(w));
        // A negative height marks rows stored from the top down.
        put32(info, quint32(layout.topDown ? -h : h));
        put16(info, 1);
        put16(info, quint32(layout.bits));
        put32(info, quint32(layout.compression));
        put32(info, quint32(pixels.size()));
        put32(info, 2835); // 72 dpi
        put32(info, 2835);
        put32(info, layout.bits <= 8 ? 2 : 0);
        put32(info, 0);
        if (layout.headerSize > 40) {
            put32(info, fields ? rMask : 0);
            put32(info, fields ? gMask : 0);
            put32(info, fields ? bMask : 0);
            put32(info, 0);          // no alpha
            put32(info, 0x73524742); // sRGB
            // 60 bytes are written by now; zeros fill the rest up to 108 or 124, so that the
            // length agrees with the size in the first field.
            info.append(QByteArray(layout.headerSize - info.size(), '\0'));
        }
    }
    // With the 40-byte header the masks follow it instead of being part of it. The size field
    // still says 40, but info grows to 52 bytes, and the pixel offset below counts them.
    if (fields && layout.headerSize == 40) {
        put32(info, rMask);
        put32(info, gMask);
        put32(info, bMask);
    }

    // 14 is the file header: "BM" and three 32-bit fields. A 24-bit picture with a 40-byte header
    // starts its pixels at 54.
    const int offset = 14 + int(info.size()) + int(palette.size());
    QByteArray file("BM");
    put32(file, quint32(offset + pixels.size()));
    put32(file, 0);
    put32(file, quint32(offset));
    return file + info + palette + pixels;
}

} // namespace kbtest
