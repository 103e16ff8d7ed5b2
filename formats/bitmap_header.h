#pragma once

#include <QByteArrayView>
#include <QSize>

#include <optional>

namespace kb {

// What the headers of a Windows bitmap say about its picture. The height is stored negative
// for a picture whose rows run from the top down; `size` is always positive.
struct BitmapHeader {
    QSize size;
    bool topDown = false;
    int bits = 0;
    int compression = 0;    // 0 none, 1 RLE8, 2 RLE4, 3 and 6 bit fields
    qint64 pixelOffset = 0; // where the pixel rows start in the file
    // The bytes the file needs to hold every row; 0 when run-length data makes that unknown.
    qint64 expectedFileSize() const;
};

// The first kBitmapHeadBytes of a file, or the whole file when shorter. Nothing when the bytes
// are no Windows bitmap (other formats) or when its headers are cut short.
constexpr qsizetype kBitmapHeadBytes = 54;
bool looksLikeBitmap(QByteArrayView head);
std::optional<BitmapHeader> readBitmapHeader(QByteArrayView head);

} // namespace kb
