#pragma once

#include <QByteArrayView>
#include <QImage>
#include <vector>

namespace kb {

// The size the shell's own icon extraction gives a large icon.
constexpr int kLargeIconSize = 32;

// What an icon directory (an icon file's, or a program's icon group) says of one image.
struct IconEntry {
    int width = 0; // 0 in the directory means 256
    int height = 0;
    int bitCount = 0;
};

// The entry to show as a large icon: 32 x 32 with the most colours when there is one, else the
// nearest larger size, else the largest. -1 for an empty list.
int chooseIconEntry(const std::vector<IconEntry>& entries);

// One icon image as an icon file or a program's icon resource stores it: a PNG, or a device-
// independent bitmap of twice the icon's height holding the colour image and the AND mask.
// A null image for anything it cannot read.
QImage decodeIconImage(QByteArrayView data);

// The image at the large icon size, scaled smoothly when it has another size.
QImage toLargeIcon(const QImage& image);

} // namespace kb
