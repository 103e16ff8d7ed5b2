// The about box: its fade-in, its links and how it opens and closes.
#include "base/program_texts.h"
#include "dialogs/about_box.h"
#include "tests/support/test_support.h"
#include "ui/link_label.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

using namespace kb;

namespace {

// The colour is read from the label's palette, so the checks see what the fade really set.
QColor textColour(QLabel* label) {
    return label->palette().color(QPalette::WindowText);
}

// The labels that take part in the fade. Label6 and Label7 are left out because, as links, they
// keep their own idle colour throughout.
QList<QLabel*> plainLabels(Form6* box) {
    return {box->Label1, box->Label2, box->Label3, box->Label4, box->Label5};
}

} // namespace

class TestAboutBox : public QObject {
    Q_OBJECT
private slots:
    void fadeRisesFromBlackToWhiteIn52Ticks();
    void linkPress_data();
    void linkPress();
    void layoutAndClosing();
};

// Calls the timer's slot by hand. No event loop runs between the calls, so the 3 ms timer cannot
// add ticks of its own and the count stays exact.
void TestAboutBox::fadeRisesFromBlackToWhiteIn52Ticks() {
    TestApp t;
    Form6* box = t.app().form6();
    QVERIFY(box->Timer1->isActive());
    QCOMPARE(box->Timer1->interval(), 3);
    for (QLabel* l : plainLabels(box))
        QCOMPARE(textColour(l), QColor(Qt::white)); // the layout colour until the first tick
    // Tick 0 paints level 0 (black), tick 1 level 5, and tick 51 level 255 (white). The timer has
    // to be active before every one of these calls, so it is the last call that stops it.
    for (int tick = 0; tick < 52; ++tick) {
        QVERIFY2(box->Timer1->isActive(), qPrintable(QString::number(tick)));
        box->Timer1_Timer();
        const int level = 5 * tick;
        for (QLabel* l : plainLabels(box))
            QCOMPARE(textColour(l), QColor(level, level, level));
        QCOMPARE(box->Label6->colour(), LinkLabel::idleColour());
        QCOMPARE(box->Label7->colour(), LinkLabel::idleColour());
    }
    // The level goes up after painting: 52 ticks of 5 leave 260, one step beyond the last level
    // shown.
    QCOMPARE(box->FadeLevel, 260);
    QVERIFY(!box->Timer1->isActive());
    QCOMPARE(textColour(box->Label3), QColor(255, 255, 255));

    // Closed part-way through a fade, the next box starts from black again.
    box->close();
    // The closed box is deleted through a posted event, which has to be delivered here. Otherwise
    // form6() could hand back the old box with its level still at 260.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Form6* again = t.app().form6();
    QVERIFY(again->Timer1->isActive());
    QCOMPARE(again->FadeLevel, 0);
    again->Timer1_Timer();
    QCOMPARE(textColour(again->Label1), QColor(0, 0, 0));
}

void TestAboutBox::linkPress_data() {
    QTest::addColumn<int>("link"); // 6 or 7
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("opens");
    QTest::newRow("mail, left") << 6 << Qt::LeftButton << true;
    QTest::newRow("mail, right") << 6 << Qt::RightButton << false;
    QTest::newRow("home page, left") << 7 << Qt::LeftButton << true;
    QTest::newRow("home page, middle") << 7 << Qt::MiddleButton << false;
}

// Every button gives the pressed and released colours, but only the left one reaches the shell.
// Both events use the same point inside the label, so the release counts as being on the link.
void TestAboutBox::linkPress() {
    QFETCH(int, link);
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, opens);
    TestApp t;
    Form6* box = t.app().form6();
    LinkLabel* label = link == 6 ? box->Label6 : box->Label7;
    QTest::mousePress(label, button, {}, QPoint(2, 2));
    QCOMPARE(label->colour(), QColor(0, 0, 255));
    QTest::mouseRelease(label, button, {}, QPoint(2, 2));
    QCOMPARE(label->colour(), QColor(0, 255, 255));
    // The count is checked first, because the lines below index the first call.
    QCOMPARE(t.fake.shell.calls.size(), opens ? 1 : 0);
    if (opens) {
        // Exactly the text shown, nothing added; the box owns what the desktop shows.
        QCOMPARE(t.fake.shell.calls[0].file, label->text());
        QCOMPARE(t.fake.shell.calls[0].owner.data(), box);
    }
}

void TestAboutBox::layoutAndClosing() {
    TestApp t;
    Form6* box = t.app().form6();
    QCOMPARE(box->windowTitle(), QStringLiteral("About"));
    QVERIFY(!(box->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(box->windowFlags() & Qt::WindowSystemMenuHint));
    QVERIFY(box->Command1->isDefault());
    // The icon box: 36 x 36 with a 2-pixel sunken border around the 32-pixel icon.
    QCOMPARE(box->Picture1->geometry(), QRect(20, 12, 36, 36));
    // The contents are what the frame leaves free: 36 - 2 x 2 = 32 pixels each way, starting at
    // (2, 2).
    QCOMPARE(box->Picture1->contentsRect(), QRect(2, 2, 32, 32));
    QCOMPARE(box->Picture1->frameShadow(), QFrame::Sunken);
    QCOMPARE(box->Label3->text(), QLatin1String(kCopyrightLine));
    QCOMPARE(box->Label6->text(), QStringLiteral(KB_CONTACT_MAIL));
    QCOMPARE(box->Label7->text(), QStringLiteral(KB_HOMEPAGE));
    // Plain text format keeps Qt from reading an address or a name as markup.
    for (QLabel* l : plainLabels(box) + QList<QLabel*>{box->Label6, box->Label7})
        QCOMPARE(l->textFormat(), Qt::PlainText);
    QCOMPARE(t.fake.windows.roles.value(box), QStringLiteral("Form6"));

    // Shown modally, closed by Enter on its default button; the call returns and the box is
    // gone.
    QPointer<Form6> opened(box);
    // The timer is set before the modal call because that call blocks. The lambda runs inside the
    // dialog's own event loop, while the locals it captures by reference are still alive.
    bool sawModal = false;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // While the box is open form6() gives the same object, so this also shows that no second
        // box was made.
        sawModal = modal == t.app().form6();
        if (modal) QTest::keyClick(modal, Qt::Key_Return);
    });
    t.app().ShowAboutModal();
    QVERIFY(sawModal);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The QPointer turns null only when the object is destroyed, so a box that was merely hidden
    // would fail here.
    QVERIFY(opened.isNull());
}

QTEST_MAIN(TestAboutBox)
#include "test_about_box.moc"
