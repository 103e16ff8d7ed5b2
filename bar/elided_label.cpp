#include "bar/elided_label.h"

#include "ui/shown_text.h"

#include <QEvent>

namespace kb {

ElidedLabel::ElidedLabel(Qt::TextElideMode mode, QWidget* parent) : QLabel(parent), mode_(mode) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void ElidedLabel::setFullText(const QString& text) {
    full_ = text;
    // A screen reader reads the whole text, not the cut one.
    setAccessibleName(text);
    refresh();
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    refresh();
}

void ElidedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) refresh();
}

void ElidedLabel::refresh() {
    // Line breaks in a stored text would push the rest out of a one-line label.
    // The font metrics' elision measures all of the text it is given: a stored megabyte would
    // freeze the window for seconds, and the label shows a few dozen characters.
    QString line = shownLine(full_, mode_ == Qt::ElideMiddle);
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    setText(fontMetrics().elidedText(line, mode_, qMax(0, contentsRect().width())));
}

} // namespace kb
