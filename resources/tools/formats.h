#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>
#include <vector>

namespace kbart {

// A picture of palette indices with its colour table.
struct Indexed {
    int width = 0, height = 0;
    std::vector<QRgb> palette;         // entries in use; writers pad the table to its full size
    std::vector<unsigned char> pixels; // row by row, top row first
    std::vector<bool> transparent;     // for icons and cursors; empty: all opaque
};

// The picture's colours in order of first appearance; it must use at most `maxColours`.
Indexed indexExact(const QImage& image, int maxColours);
// Each pixel mapped to the nearest colour of `palette`; alpha below half is transparent.
Indexed indexNearest(const QImage& image, const std::vector<QRgb>& palette);

// An uncompressed Windows bitmap at 8 bits per pixel with a 256-entry colour table.
QByteArray bmp8(const Indexed& picture);
// An icon file of the pictures given, each at 4 (16 colours) or 8 bits (256) per pixel.
QByteArray ico(const QList<std::pair<Indexed, int>>& picturesAndBits);
// A 32 x 32 monochrome cursor: `rows` of ' ' (transparent), '#' (black) and 'o' (white).
QByteArray monochromeCursor(const QList<const char*>& rows, int hotX, int hotY);
// An uncompressed Windows bitmap at 32 bits per pixel whose fourth byte is the alpha: a
// picture Qt reads without the PNG library.
QByteArray bmp32(const QImage& image);
QByteArray png(const QImage& image);

// The 16 colours of the standard 4-bit palette.
std::vector<QRgb> vgaPalette();
// The `colours` colours that the picture's opaque pixels use most, most used first.
std::vector<QRgb> popularPalette(const QImage& image, int colours);

} // namespace kbart
