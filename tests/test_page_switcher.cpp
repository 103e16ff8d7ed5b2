// The page switcher: opening at the current page, the preview, OK and Cancel.
#include "bar/launcher_bar.h"
#include "dialogs/page_switcher.h"
#include "tests/support/modal_helpers.h"
#include "tests/support/test_support.h"
#include "ui/colour_button.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

using namespace kb;

namespace {

// Gives the list's texts from top to bottom, so comparing with a full 40-entry list checks both
// the number of rows and where a name stands.
QStringList rows(Form5* s) {
    QStringList texts;
    for (int i = 0; i < s->List1->count(); ++i)
        texts << s->List1->item(i)->text();
    return texts;
}

} // namespace

class PageSwitcherTest : public QObject {
    Q_OBJECT
private slots:
    // A stored page outside 1 to 20 is shown as the nearest end, 25 as 20 and -3 as 1, while
    // CurPage itself keeps the value it had.
    void opensAtTheCurrentPage_data() {
        QTest::addColumn<int>("curPage");
        QTest::addColumn<int>("shown");
        QTest::newRow("page 1") << 1 << 1;
        QTest::newRow("page 5") << 5 << 5;
        QTest::newRow("page 20") << 20 << 20;
        QTest::newRow("hand-edited 25") << 25 << 20;
        QTest::newRow("hand-edited -3") << -3 << 1;
    }
    void opensAtTheCurrentPage() {
        QFETCH(int, curPage);
        QFETCH(int, shown);
        TestApp t;
        t.app().form1();
        // Buttons count from 1 and rows from 0, so AppName3 has to turn up at index 2. The tags
        // must come through as ordinary characters.
        t.set(Module1::PageSection(shown), "AppName3", QStringLiteral("<i>three</i>"));
        t.app().CurPage = std::int16_t(curPage);
        // The lambda has to be in place before ShowPageSwitcher is called, because it works on the
        // dialog while that call is still running.
        whenModal<Form5>([&t, shown](Form5* s) {
            QCOMPARE(s->FSB1->value(), shown);
            QCOMPARE(s->Label1->text(), QStringLiteral("%1 Page").arg(shown));
            QCOMPARE(s->Label2->text(), QStringLiteral("%1 ページ目のページ内容 :").arg(shown));
            QStringList expected(40, QString());
            expected[2] = QStringLiteral("<i>three</i>");
            QCOMPARE(rows(s), expected);
            s->Command1->click();
            Q_UNUSED(t);
        });
        t.app().ShowPageSwitcher();
        // Command1 cancels, so the clamping must not leak out: with 25 the dialog showed page 20,
        // yet CurPage is still 25.
        QCOMPARE(t.app().CurPage, std::int16_t(curPage));
    }

    void previewOffStopsFillingAtTheNextChange() {
        TestApp t;
        t.set("Page2", "AppName1", QStringLiteral("a"));
        Form5* s = t.app().form5();
        QCOMPARE(s->List1->count(), 40);
        s->Check1->setChecked(false);
        QCOMPARE(s->List1->count(), 40);
        s->FSB1->setValue(2);
        // Unticking the box left the 40 rows standing; the next change of page empties the list
        // instead of filling it.
        QCOMPARE(s->List1->count(), 0);
        QCOMPARE(s->Label1->text(), QStringLiteral("2 Page"));
        s->Check1->setChecked(true);
        // Ticking the box again fills nothing by itself. The rows come back with the next page
        // change, here from 2 to 1.
        QCOMPARE(s->List1->count(), 0);
        s->FSB1->triggerAction(QAbstractSlider::SliderPageStepSub);
        QCOMPARE(s->FSB1->value(), 1);
        QCOMPARE(s->List1->count(), 40);
        s->close();
    }

    void scrollBarStopsAtItsEnds() {
        TestApp t;
        Form5* s = t.app().form5();
        // triggerAction takes the path of a click on the bar, where Qt bounds the new value to the
        // range, so stepping down from 1 gives 1.
        s->FSB1->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(s->FSB1->value(), 1);
        s->FSB1->setValue(20);
        s->FSB1->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(s->FSB1->value(), 20);
        s->close();
    }

    void okAndCancel_data() {
        QTest::addColumn<int>("moveTo");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("page");
        QTest::addColumn<quint32>("firstButton");
        // A moveTo of 0 leaves the scroll bar alone. The colours are the stored decimals in hex:
        // 65280 is 0x00FF00 and 255 is 0x0000FF.
        QTest::newRow("OK after moving") << 7 << true << 7 << 0x00FF00u;
        QTest::newRow("OK without moving") << 0 << true << 3 << 0x0000FFu;
        QTest::newRow("Cancel after moving") << 7 << false << 3 << 0x8000000Fu;
    }
    void okAndCancel() {
        QFETCH(int, moveTo);
        QFETCH(bool, ok);
        QFETCH(int, page);
        QFETCH(quint32, firstButton);
        TestApp t;
        Form1* bar = t.app().form1();
        t.app().CurPage = 3;
        // Colours stored after the bar last recoloured: only a Retag shows them.
        t.set("Page3", "BtnColor1", "255");
        t.set("Page7", "BtnColor1", "65280");
        whenModal<Form5>([moveTo, ok](Form5* s) {
            if (moveTo) s->FSB1->setValue(moveTo);
            ok ? QTest::keyClick(s, Qt::Key_Return) : s->Command1->click();
        });
        t.app().ShowPageSwitcher();
        QCOMPARE(t.app().CurPage, std::int16_t(page));
        // OK without moving still recolours the bar, so page 3 now shows 255. After Cancel the
        // button keeps the system colour 0x8000000F, although 255 is stored for its page by then.
        QCOMPARE(bar->Mainbtn[0]->backColor(), firstButton);
    }
};

QTEST_MAIN(PageSwitcherTest)
#include "test_page_switcher.moc"
