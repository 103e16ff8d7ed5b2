#include "platform/qt/message_boxes_qt.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

namespace kb {

namespace {

// A box whose only ways out are its buttons when it asks Yes or No: Escape and the close box
// would have to pick an answer the user never gave.
class AnswerBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool answerRequired = false;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (answerRequired && event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        if (answerRequired && !clickedButton()) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }
};

} // namespace

int QtMessageBoxes::show(QWidget* owner, const QString& text, unsigned flags,
                         const QString& caption) {
    AnswerBox box(owner);
    box.setWindowTitle(caption.isEmpty() ? QStringLiteral("Kestrel") : caption);
    box.setTextFormat(Qt::PlainText); // texts come from the store and skin files
    box.setText(text);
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
        box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.answerRequired = true;
        // No close box in the title bar either.
        box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        box.exec();
        return box.clickedButton() == yes ? mb::kIdYes : mb::kIdNo;
    }
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
    return mb::kIdOk;
}

} // namespace kb
