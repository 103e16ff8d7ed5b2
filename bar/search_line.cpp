/*
 * Shows the text typed to find a launch button, in a small framed window beside the bar. setText
 * stores the typed part, the composing part and the found state, sizes the window to fit them and
 * asks for a repaint; paintEvent then draws the same pieces one after another from that stored
 * state. Both use the window's font and the same label and notice, so a change to the pieces in
 * one needs the same change in the other.
 */
#include "bar/search_line.h"

#include "app/module1.h"
#include "base/colours.h"
#include "platform/window_system.h"
#include "ui/shown_text.h"
#include "ui/system_colours.h"
#include "ui/ui_fonts.h"

#include <QPainter>

namespace kb {

namespace {

const QString kLabel = QStringLiteral("検索: ");
const QString kNotFound = QStringLiteral("  見つかりません");
constexpr int kPadding = 4;
// Never wider than the bar it stands by.
constexpr int kMaxWidth = 400;
// A typed text is short; the bound only keeps a pasted megabyte from being laid out.
constexpr qsizetype kShownChars = 200;

} // namespace

SearchLine::SearchLine(Module1& app, QWidget* bar)
    : TrackedWidget(bar, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("SearchLine"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QString());
    setFont(defaultUiFont());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, toQColor(kInfoBackground));
    setPalette(pal);
    setAutoFillBackground(true);
    setAccessibleName(kLabel.trimmed());
    app.platform().windows->setIdentity(this, QStringLiteral("SearchLine"), true);
}

void SearchLine::setText(const QString& typed, const QString& composing, bool found) {
    typed_ = typed;
    composing_ = composing;
    found_ = found;
    const QFontMetrics m(font());
    const QString shown = kLabel + shownLine(typed_ + composing_, false, kShownChars) +
                          (found_ ? QString() : kNotFound);
    // Padding on both sides plus 2 spare pixels: a text 100 wide gives 100 + 8 + 2 = 110. Beyond
    // 390 the window stays at 400, and the clip in paintEvent cuts the rest.
    setFixedSize(qMin(kMaxWidth, m.horizontalAdvance(shown) + 2 * kPadding + 2),
                 m.height() + 2 * kPadding);
    setAccessibleDescription(shown);
    update();
}

void SearchLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::Shadow));
    // A one-pixel outline reaches one pixel past its rectangle to the right and below, hence the 1
    // taken off both.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const QFontMetrics m(font());
    const QRect inside = rect().adjusted(kPadding, kPadding, -kPadding, -kPadding);
    int x = inside.left();
    const int baseline = inside.top() + m.ascent();
    const QColor ink = palette().color(QPalette::ToolTipText);
    const QColor missing(0xC0, 0, 0);
    p.setClipRect(inside);
    p.setPen(ink);
    p.drawText(x, baseline, kLabel);
    x += m.horizontalAdvance(kLabel);
    const QString typed = shownLine(typed_, false, kShownChars);
    p.setPen(found_ ? ink : missing);
    p.drawText(x, baseline, typed);
    x += m.horizontalAdvance(typed);
    if (!composing_.isEmpty()) {
        // What the input method has not yet committed reads as in an edit box: underlined.
        QFont underlined = font();
        underlined.setUnderline(true);
        p.setFont(underlined);
        p.setPen(ink);
        const QString composing = shownLine(composing_, false, kShownChars);
        p.drawText(x, baseline, composing);
        x += m.horizontalAdvance(composing);
        // Plain font again, or the not-found notice would be underlined too.
        p.setFont(font());
    }
    if (!found_) {
        p.setPen(missing);
        p.drawText(x, baseline, kNotFound);
    }
}

} // namespace kb
