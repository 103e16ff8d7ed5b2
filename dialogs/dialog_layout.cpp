/*
 * Converts dialog layouts from twips to pixels and supplies the fonts and caption labels the
 * dialogs share. The rectangle, size and placing helpers all go through x() and y(), so one
 * rounding rule holds throughout.
 */
#include "dialog_layout.h"

#include "../core/ui_fonts.h"

#include "../core/module1.h"

#include <QLabel>

namespace kb {

// Each ratio is kept at 1 or more, so the conversions cannot divide by zero.
Twips::Twips(const Module1& app)
    : perPixelX_(qMax(1, app.TwipsPerPixelX())), perPixelY_(qMax(1, app.TwipsPerPixelY())) {}

int Twips::x(int twips) const {
    // Rounds to the nearest pixel: at 15 twips per pixel, 100 twips are 6.67 and become 7.
    return qRound(double(twips) / perPixelX_);
}
int Twips::y(int twips) const {
    return qRound(double(twips) / perPixelY_);
}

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
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(horizontal | Qt::AlignTop);
    return label;
}

} // namespace kb
