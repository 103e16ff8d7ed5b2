/*
 * An underlined label that shows its pressed state through the palette's text colour. A press adds
 * its button to held_, a release takes it out, and the idle colour returns once no button is left.
 */
#include "ui/link_label.h"

#include "resources/resources.h"
#include "ui/ui_fonts.h"

#include <QMouseEvent>

namespace kb {

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setText(text);
    QFont font = proportionalGothic(9);
    font.setUnderline(true);
    setFont(font);
    setCursor(handCursor());
    setColour(idleColour());
}

QColor LinkLabel::colour() const {
    return palette().color(QPalette::WindowText);
}

void LinkLabel::setColour(const QColor& colour) {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, colour);
    setPalette(pal);
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
    held_ |= event->button();
    setColour(heldColour());
    event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Worked out before the next line clears the button: a click needs the left press to have been
    // seen here too.
    const bool primary = event->button() == Qt::LeftButton && (held_ & Qt::LeftButton);
    held_ &= ~event->button();
    if (held_ == Qt::NoButton) setColour(idleColour());
    event->accept();
    // Qt sends the release to the pressed widget even when the pointer has left it, hence the
    // position test.
    if (primary && rect().contains(event->position().toPoint())) emit clicked();
}

} // namespace kb
