/*
 * Builds the windows' fonts from lists of family names. Qt uses the first family it finds
 * installed, so the order of each list is the order of preference.
 */
#include "ui/ui_fonts.h"

#include <QStringList>

namespace kb {

namespace {

QFont face(const QStringList& families, double points, bool bold) {
    QFont font;
    font.setFamilies(families);
    // The floating-point setter keeps sizes such as 14.25.
    font.setPointSizeF(points);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

} // namespace

QFont proportionalGothic(double points, bool bold) {
    // The face is listed under both its full-width and its ASCII name, since a system may know it
    // by either one.
    return face({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                 QStringLiteral("IPAPGothic"), QStringLiteral("IPAexGothic"),
                 QStringLiteral("VL PGothic")},
                points, bold);
}

QFont fixedGothic(double points, bool bold) {
    return face({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                 QStringLiteral("IPAGothic"), QStringLiteral("VL Gothic")},
                points, bold);
}

QFont defaultUiFont() {
    return face({QStringLiteral("MS UI Gothic"), QStringLiteral("IPAPGothic"),
                 QStringLiteral("IPAexGothic"), QStringLiteral("VL PGothic")},
                9, false);
}

} // namespace kb
