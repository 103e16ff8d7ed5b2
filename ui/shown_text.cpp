/*
 * Shortens long texts before they are laid out. shownText cuts the whole first, and splits the
 * rest into lines only if an unbreakable stretch is still too long. Lengths are in UTF-16 units,
 * and the ellipsis comes on top of the limit.
 */
#include "ui/shown_text.h"

#include <QStringList>
#include <QTextBoundaryFinder>

namespace kb {

namespace {

const QChar kEllipsis(0x2026);

// Never between the halves of a surrogate pair.
qsizetype cutAt(const QString& text, qsizetype at) {
    return at > 0 && at < text.size() && text.at(at).isLowSurrogate() ? at - 1 : at;
}

} // namespace

// Keeps the widest gap between line break positions: "ab cdef" breaks at 3 and 7, so the answer is
// 4.
qsizetype longestUnbreakable(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    qsizetype longest = 0, last = 0;
    for (qsizetype at = finder.toNextBoundary(); at >= 0; at = finder.toNextBoundary()) {
        longest = qMax(longest, at - last);
        last = at;
    }
    return qMax(longest, text.size() - last);
}

QString shownLine(const QString& text, bool middle, qsizetype limit) {
    if (text.size() <= limit) return text;
    if (!middle) return text.first(cutAt(text, limit)) + kEllipsis;
    // A limit of 7 keeps 3 units from each end; a tail cut that would split a surrogate pair
    // starts one earlier.
    const qsizetype half = limit / 2;
    return text.first(cutAt(text, half)) + kEllipsis + text.sliced(cutAt(text, text.size() - half));
}

QString shownText(const QString& text, qsizetype runLimit, qsizetype totalLimit) {
    QString shown =
        text.size() > totalLimit ? text.first(cutAt(text, totalLimit)) + kEllipsis : text;
    if (longestUnbreakable(shown) <= runLimit) return shown;
    QStringList lines = shown.split(QLatin1Char('\n'));
    // The cheap size test comes first and spares short lines the boundary search.
    for (QString& line : lines)
        if (line.size() > runLimit && longestUnbreakable(line) > runLimit)
            line = shownLine(line, false, runLimit);
    return lines.join(QLatin1Char('\n'));
}

} // namespace kb
