/*
 * Builds a modal Qt message box from the program's flag word, waits for the answer and returns it
 * as one of the program's own numbers, not Qt's.
 */
#include "platform/qt/qt_message_boxes.h"

#include <QMessageBox>
#include <QPushButton>

namespace kb {

int QtMessageBoxes::show(QWidget* owner, const QString& text, unsigned flags,
                         const QString& caption) {
    QMessageBox box(owner);
    box.setWindowTitle(caption.isEmpty() ? QStringLiteral("Kestrel") : caption);
    box.setTextFormat(Qt::PlainText); // texts come from the store and skin files
    box.setText(text);
    // The icon is a number held in bits 4 to 7, not a set of flags: 0x34 splits into 0x30, the
    // warning, and 0x4, Yes/No.
    switch (flags & 0xF0) {
    case mb::kIconQuestion:
        box.setIcon(QMessageBox::Question);
        break;
    case mb::kIconWarning:
        box.setIcon(QMessageBox::Warning);
        break;
    case mb::kIconInformation:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        box.setIcon(QMessageBox::NoIcon);
    }
    if ((flags & 0xF) == mb::kYesNo) {
        QPushButton* yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes ? mb::kIdYes : mb::kIdNo;
    }
    // Any button set other than Yes/No gets a single OK, and the answer is kIdOk however the box
    // is closed.
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
    return mb::kIdOk;
}

} // namespace kb
