// The pictures of the built-in skin, the program icon, the hand pointer and the question mark,
// drawn pixel by pixel so that every run gives the same bytes.
#include "art.h"
#include "formats.h"

#include <algorithm>
#include <cmath>

namespace kbart {

namespace {

QRgb mix(QRgb a, QRgb b, double t) {
    auto lerp = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return qRgb(lerp(qRed(a), qRed(b)), lerp(qGreen(a), qGreen(b)), lerp(qBlue(a), qBlue(b)));
}

void fill(QImage& img, int x0, int y0, int x1, int y1, QRgb c) { // inclusive corners
    for (int y = std::max(0, y0); y <= std::min(img.height() - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(img.width() - 1, x1); ++x)
            img.setPixel(x, y, c);
}

// Rows of a small drawing: '#' is `ink`, any other character leaves the pixel.
void stamp(QImage& img, int x0, int y0, const QList<const char*>& rows, QRgb ink) {
    for (int y = 0; y < int(rows.size()); ++y)
        for (int x = 0; rows[y][x]; ++x)
            if (rows[y][x] == '#') img.setPixel(x0 + x, y0 + y, ink);
}

// ---- the bar --------------------------------------------------------------------------

constexpr int kBarWidth = 400, kBarHeight = 20;
const QRgb kBarTop = qRgb(0x62, 0x72, 0x8a), kBarBottom = qRgb(0x2c, 0x36, 0x45);

QImage background() {
    QImage img(kBarWidth, kBarHeight, QImage::Format_RGB32);
    for (int y = 0; y < kBarHeight; ++y)
        fill(img, 0, y, kBarWidth - 1, y, mix(kBarTop, kBarBottom, y / double(kBarHeight - 1)));
    // A bevelled frame: light along the top and left, dark along the bottom and right.
    fill(img, 0, 0, kBarWidth - 1, 0, qRgb(0x8d, 0x9c, 0xb2));
    fill(img, 0, 0, 0, kBarHeight - 1, qRgb(0x7a, 0x8a, 0xa1));
    fill(img, 0, kBarHeight - 1, kBarWidth - 1, kBarHeight - 1, qRgb(0x16, 0x1b, 0x23));
    fill(img, kBarWidth - 1, 0, kBarWidth - 1, kBarHeight - 1, qRgb(0x16, 0x1b, 0x23));
    // A sunken tray behind the launch buttons and the page button (x 24 to 356, y 4 to 16).
    const int l = 21, t = 2, r = 359, b = 18;
    for (int y = t + 1; y < b; ++y)
        fill(img, l + 1, y, r - 1, y,
             mix(qRgb(0x1a, 0x20, 0x29), qRgb(0x25, 0x2d, 0x39), (y - t) / double(b - t)));
    fill(img, l, t, r, t, qRgb(0x14, 0x19, 0x20));
    fill(img, l, t, l, b, qRgb(0x14, 0x19, 0x20));
    fill(img, l + 1, b, r, b, qRgb(0x74, 0x84, 0x9b));
    fill(img, r, t + 1, r, b, qRgb(0x74, 0x84, 0x9b));
    // A grip at the right end: the bar is dragged by its background.
    for (int y = 5; y <= 14; y += 3)
        for (int x = 394; x <= 396; x += 2) {
            img.setPixel(x, y, qRgb(0x1c, 0x22, 0x2c));
            img.setPixel(x + 1, y + 1, qRgb(0x9a, 0xa8, 0xbc));
        }
    return img;
}

// A bevelled button with rounded corners that show the bar behind them.
QImage button(int width, int height, int barX, int barY, bool pressed) {
    const QImage bar = background();
    QImage img(width, height, QImage::Format_RGB32);
    const QRgb faceTop = pressed ? qRgb(0xb4, 0xbe, 0xcc) : qRgb(0xf4, 0xf6, 0xf9);
    const QRgb faceBottom = pressed ? qRgb(0xcf, 0xd6, 0xe0) : qRgb(0xc8, 0xd0, 0xdb);
    for (int y = 0; y < height; ++y)
        fill(img, 0, y, width - 1, y, mix(faceTop, faceBottom, y / double(height - 1)));
    const QRgb outline = qRgb(0x1d, 0x24, 0x2f);
    fill(img, 0, 0, width - 1, 0, outline);
    fill(img, 0, height - 1, width - 1, height - 1, outline);
    fill(img, 0, 0, 0, height - 1, outline);
    fill(img, width - 1, 0, width - 1, height - 1, outline);
    const QRgb light = pressed ? qRgb(0x8e, 0x99, 0xa9) : qRgb(0xff, 0xff, 0xff);
    const QRgb dark = pressed ? qRgb(0xd8, 0xde, 0xe6) : qRgb(0x94, 0x9f, 0xae);
    fill(img, 1, 1, width - 2, 1, light);
    fill(img, 1, 1, 1, height - 2, light);
    fill(img, 1, height - 2, width - 2, height - 2, dark);
    fill(img, width - 2, 1, width - 2, height - 2, dark);
    for (int cy : {0, height - 1})
        for (int cx : {0, width - 1})
            img.setPixel(cx, cy, bar.pixel(barX + cx, barY + cy));
    return img;
}

const QList<const char*> kSettingsText{
    // 設定, nine pixels high
    ".#...###..  ....#....", "####.#.#..  #########", ".....#.#..  #.......#",
    "###.#...##  ..#####..", "....#####.  ....#....", "###..#..#.  .#..#....",
    "#.#...##..  .#..####.", "#.#..#..#.  .##.#....", "###.#....#  #..######",
};
const QRgb kInk = qRgb(0x17, 0x20, 0x2c);

QImage settingsButton(bool pressed) {
    QImage img = button(32, 14, 360, 4, pressed);
    const int shift = pressed ? 1 : 0;
    stamp(img, 5 + shift, 2 + shift, kSettingsText, kInk);
    return img;
}

QImage menuButton(bool pressed) {
    QImage img = button(14, 14, 4, 4, pressed);
    const int shift = pressed ? 1 : 0;
    for (int y : {4, 7, 10})
        fill(img, 3 + shift, y + shift - 1, 10 + shift, y + shift - 1, kInk);
    return img;
}

// ---- the program icon -----------------------------------------------------------------

bool inRoundedRect(double x, double y, double l, double t, double r, double b, double radius) {
    if (x < l || x > r || y < t || y > b) return false;
    double cx = std::clamp(x, l + radius, r - radius), cy = std::clamp(y, t + radius, b - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

// The icon's colour at a point of the unit square; transparent outside its body. `sixteen`
// draws it in colours of the standard 16-colour palette.
QRgb iconAt(double x, double y, bool sixteen) {
    if (!inRoundedRect(x, y, 0.03, 0.03, 0.97, 0.97, 0.2)) return 0;
    // A launcher bar with four coloured buttons on a blue tile.
    const double barTop = 0.40, barBottom = 0.64;
    if (inRoundedRect(x, y, 0.10, barTop, 0.90, barBottom, 0.05)) {
        if (y > barBottom - 0.05) return sixteen ? qRgb(192, 192, 192) : qRgb(0xb8, 0xc4, 0xd6);
        const QRgb full[] = {qRgb(0xe5, 0x39, 0x35), qRgb(0xfb, 0xc0, 0x2d), qRgb(0x43, 0xa0, 0x47),
                             qRgb(0x29, 0xb6, 0xf6)};
        const QRgb basic[] = {qRgb(255, 0, 0), qRgb(255, 255, 0), qRgb(0, 128, 0),
                              qRgb(0, 255, 255)};
        const QRgb* colours = sixteen ? basic : full;
        for (int i = 0; i < 4; ++i) {
            double l = 0.17 + i * 0.175;
            if (x >= l && x <= l + 0.135 && y >= barTop + 0.05 && y <= barBottom - 0.08)
                return colours[i];
        }
        return sixteen ? qRgb(255, 255, 255) : qRgb(0xf4, 0xf6, 0xfa);
    }
    if (sixteen) return y < 0.33 ? qRgb(0, 0, 255) : qRgb(0, 0, 128);
    if (!inRoundedRect(x, y, 0.09, 0.09, 0.91, 0.91, 0.15)) return qRgb(0x10, 0x2a, 0x52); // rim
    QRgb body = mix(qRgb(0x4a, 0x8c, 0xe0), qRgb(0x17, 0x3a, 0x78), y);
    return y < 0.33 ? mix(body, qRgb(0xff, 0xff, 0xff), 0.18) : body;
}

// The icon at `size` pixels, each pixel the average of 8 x 8 samples.
QImage icon(int size, bool sixteen = false) {
    QImage img(size, size, QImage::Format_ARGB32);
    constexpr int n = 8;
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx) {
                    QRgb c =
                        iconAt((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size, sixteen);
                    if (!c) continue;
                    r += qRed(c);
                    g += qGreen(c);
                    b += qBlue(c);
                    a += 1;
                }
            if (a == 0) {
                img.setPixel(px, py, 0);
                continue;
            }
            img.setPixel(px, py,
                         qRgba(int(std::lround(r / a)), int(std::lround(g / a)),
                               int(std::lround(b / a)), int(std::lround(255 * a / (n * n)))));
        }
    return img;
}

// ---- pointer and question mark --------------------------------------------------------

const QList<const char*> kHand{
    "     ##",           "    #oo#",          "    #oo#",          "    #oo#",
    "    #oo#",          "    #oo###",        "    #oo#oo###",     "    #oo#oo#oo###",
    " ## #oo#oo#oo#oo#", "#oo##oo#oo#oo#oo#", "#ooo#ooooooooooo#", " #oo#ooooooooooo#",
    " #oooooooooooooo#", "  #ooooooooooooo#", "  #ooooooooooooo#", "   #oooooooooooo#",
    "   #ooooooooooo#",  "    #oooooooooo#",  "    #oooooooooo#",  "    ############",
};

QImage questionMark() {
    static const QList<const char*> rows{
        ".....######.....", "....#yyyyyy#....", "...#yyyyyyyy#...", "...#yy####yy#...",
        "...####..#yy#...", "........#yyy#...", ".......#yyy#....", "......#yyy#.....",
        "......#yy#......", "......#yy#......", "......####......", "................",
        "......####......", "......#yy#......", "......#yy#......", "......####......",
    };
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(qRgb(0xd4, 0xd0, 0xc8));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            if (rows[y][x] == '#')
                img.setPixel(x, y, qRgb(0, 0, 0));
            else if (rows[y][x] == 'y')
                img.setPixel(x, y, qRgb(0xff, 0xe0, 0x1a));
        }
    return img;
}

} // namespace

QList<ResourceFile> generateResources() {
    QList<ResourceFile> files;
    files.append({QStringLiteral("bitmaps/kb_back.bmp"), bmp8(indexExact(background(), 256))});
    files.append(
        {QStringLiteral("bitmaps/kb_sb1.bmp"), bmp8(indexExact(settingsButton(false), 256))});
    files.append(
        {QStringLiteral("bitmaps/kb_sb2.bmp"), bmp8(indexExact(settingsButton(true), 256))});
    files.append({QStringLiteral("bitmaps/kb_mb1.bmp"), bmp8(indexExact(menuButton(false), 256))});
    files.append({QStringLiteral("bitmaps/kb_mb2.bmp"), bmp8(indexExact(menuButton(true), 256))});

    const QImage icon32 = icon(32);
    files.append({QStringLiteral("icons/kestrelbar.ico"),
                  ico({{indexNearest(icon32, popularPalette(icon32, 256)), 8},
                       {indexNearest(icon(32, true), vgaPalette()), 4},
                       {indexNearest(icon(16, true), vgaPalette()), 4}})});
    // PNG for the desktop's icon theme; the same pictures as bitmaps for the program itself,
    // which would otherwise load and run the PNG library at every start for them alone.
    for (int size : {16, 32, 48, 128, 256})
        files.append({QStringLiteral("icons/kestrelbar-%1.png").arg(size), png(icon(size))});
    for (int size : {16, 32, 48, 128})
        files.append({QStringLiteral("icons/kestrelbar-%1.bmp").arg(size), bmp32(icon(size))});

    files.append({QStringLiteral("cursors/hand.cur"), monochromeCursor(kHand, 5, 0)});
    files.append({QStringLiteral("pictures/question.bmp"), bmp8(indexExact(questionMark(), 256))});
    return files;
}

} // namespace kbart
