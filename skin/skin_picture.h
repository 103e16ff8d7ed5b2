#pragma once

#include <QPixmap>
#include <QString>

namespace kb {

// The largest picture a skin file may hold, in either direction and in all; a bigger one is
// refused from its header, before anything is decoded.
constexpr int kMaxSkinPictureSide = 4096;
constexpr qint64 kMaxSkinPicturePixels = 4096LL * 1024;

// The picture in a skin file, or a null picture when the path names no regular file or the
// file is no readable picture of a sensible size. Windows bitmaps are what skins hold; other
// formats Qt reads are taken under the same names.
QPixmap loadSkinPicture(const QString& path);

} // namespace kb
