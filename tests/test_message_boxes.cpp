// The platform's message boxes: a Yes/No question is answered only by Yes or No, never by
// Escape or the close box; a box with OK alone still goes with Escape.
#include "platform/qt/message_boxes_qt.h"
#include "tests/support/modal_helpers.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

using namespace kb;

namespace {

QAbstractButton* buttonNamed(QMessageBox* box, const QString& text) {
    for (QAbstractButton* b : box->buttons())
        if (b->text() == text) return b;
    return nullptr;
}

} // namespace

class MessageBoxesTest : public QObject {
    Q_OBJECT
private slots:
    void yesNoTakesOnlyAnExplicitAnswer_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << "はい(&Y)" << mb::kIdYes;
        QTest::newRow("no") << "いいえ(&N)" << mb::kIdNo;
    }
    void yesNoTakesOnlyAnExplicitAnswer() {
        QFETCH(QString, button);
        QFETCH(int, answer);
        bool openAfterEscape = false, openAfterClose = false, closeBox = true;
        whenModal<QMessageBox>([&](QMessageBox* box) {
            closeBox = box->windowFlags().testFlag(Qt::WindowCloseButtonHint);
            QTest::keyClick(box, Qt::Key_Escape);
            QTest::qWait(20);
            openAfterEscape = QApplication::activeModalWidget() == box && box->isVisible();
            box->close(); // what the window manager's close box asks for
            QTest::qWait(20);
            openAfterClose = QApplication::activeModalWidget() == box && box->isVisible();
            if (QAbstractButton* b = buttonNamed(box, button)) b->click();
        });
        QtMessageBoxes boxes;
        QCOMPARE(boxes.show(nullptr, "Save?", mb::kYesNo | mb::kIconQuestion, {}), answer);
        QVERIFY(openAfterEscape);
        QVERIFY(openAfterClose);
        QVERIFY(!closeBox);
    }

    void okBoxGoesWithEscape() {
        whenModal<QMessageBox>([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
        QtMessageBoxes boxes;
        QCOMPARE(boxes.show(nullptr, "Done", mb::kOk, {}), mb::kIdOk);
    }
};

QTEST_MAIN(MessageBoxesTest)
#include "test_message_boxes.moc"
