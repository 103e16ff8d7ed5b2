/*
 * Turns layouts given in twips into pixel geometry and supplies the fonts and caption labels that
 * go with them. Each coordinate is divided by the twips per pixel of its axis and rounded.
 */
#include "ui/dialog_layout.h"

#include "ui/ui_fonts.h"

#include <QLabel>

namespace kb {

// Figures below 1 become 1, so x() and y() never divide by zero.
Twips::Twips(int twipsPerPixelX, int twipsPerPixelY)
    : perPixelX_(qMax(1, twipsPerPixelX)), perPixelY_(qMax(1, twipsPerPixelY)) {}

int Twips::x(int twips) const {
    return qRound(double(twips) / perPixelX_);
}
int Twips::y(int twips) const {
    return qRound(double(twips) / perPixelY_);
}

// Position and size are rounded apart, so a right edge can differ from its own rounding: at 15
// twips per pixel, left 22 and width 22 give 1 + 1 = 2, while 44 alone gives 3.
QRect Twips::rect(int left, int top, int width, int height) const {
    return QRect(x(left), y(top), x(width), y(height));
}

QSize Twips::size(int width, int height) const {
    return QSize(x(width), y(height));
}

void Twips::place(QWidget* widget, int left, int top, int width, int height) const {
    widget->setGeometry(rect(left, top, width, height));
}

QFont dialogFont() {
    return proportionalGothic(9);
}

QFont fixedPitchFont() {
    return fixedGothic(9);
}

QLabel* captionLabel(const Twips& tw, QWidget* parent, const QString& name, QRect twips,
                     const QString& text, Qt::Alignment horizontal) {
    auto* label = tw.add<QLabel>(parent, name, twips, text);
    // Keeps a caption that looks like markup from being laid out as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(horizontal | Qt::AlignTop);
    return label;
}

} // namespace kb
