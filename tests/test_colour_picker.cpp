// The colour picker: its palette, the hover borders, and how a colour reaches the editor.
#include "bar/launcher_bar.h"
#include "base/colours.h"
#include "dialogs/colour_picker.h"
#include "dialogs/settings_dialog.h"
#include "tests/support/modal_helpers.h"
#include "tests/support/test_support.h"
#include "ui/picture_box.h"

#include <QPushButton>

using namespace kb;

namespace {

// Returns the editor shown without blocking, with page 1 current, which is why the saved colour is
// later read from Page1.
Form3* openEditor(TestApp& t) {
    t.app().form1();
    t.app().CurPage = 1;
    Form3* f = t.app().form3();
    f->show();
    return f;
}

// Sends a move with no button held straight to the widget; the real pointer stays where it is.
// `at` is in the widget's own coordinates, and the default lies inside a 61 by 21 swatch.
void moveOver(QWidget* w, QPoint at = QPoint(3, 3)) {
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

} // namespace

class ColourPickerTest : public QObject {
    Q_OBJECT
private slots:
    // Colours are written 0xBBGGRR, red lowest. Each column of ten rises in steps of 25, with
    // columns 72 pixels apart and rows 28. Index 22 is column 2, row 2: blue 75 (0x4B) at 4 + 2 *
    // 72 = 148 and 4 + 2 * 28 = 60.
    void palette_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<quint32>("colour");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("first, red 25") << 0 << 0x000019u << QPoint(4, 4);
        QTest::newRow("red 250") << 9 << 0x0000FAu << QPoint(4, 256);
        QTest::newRow("green 25") << 10 << 0x001900u << QPoint(76, 4);
        QTest::newRow("blue 75") << 22 << 0x4B0000u << QPoint(148, 60);
        QTest::newRow("yellow 150") << 35 << 0x009696u << QPoint(220, 144);
        QTest::newRow("cyan 225") << 48 << 0xE1E100u << QPoint(292, 228);
        QTest::newRow("magenta 100") << 53 << 0x640064u << QPoint(364, 88);
        QTest::newRow("last, grey 250") << 69 << 0xFAFAFAu << QPoint(436, 256);
    }
    void palette() {
        QFETCH(int, index);
        QFETCH(quint32, colour);
        QFETCH(QPoint, place);
        TestApp t;
        Form4* p = t.app().form4();
        QCOMPARE(p->size(), QSize(502, 306));
        QCOMPARE(p->Pic_clr[index]->colour(), colour);
        QCOMPARE(p->Pic_clr[index]->geometry(), QRect(place, QSize(61, 21)));
        p->close();
    }

    void hoverBorders() {
        TestApp t;
        Form4* p = t.app().form4();
        p->show();
        for (Swatch* s : p->Pic_clr)
            QVERIFY(!s->border());
        moveOver(p->Pic_clr[3]);
        // No leave event is sent between the two moves, and entering the second swatch does not
        // clear the first, so both keep their borders until the background is crossed.
        moveOver(p->Pic_clr[14]);
        QVERIFY(p->Pic_clr[3]->border() && p->Pic_clr[14]->border());
        // The gap between two swatches is the picker's own background.
        moveOver(p, QPoint(p->Pic_clr[0]->geometry().right() + 4, 10));
        for (Swatch* s : p->Pic_clr)
            QVERIFY(!s->border());
        p->close();
    }

    // The rows without a choice expect kButtonFace, the sample's colour before the picker opens.
    void choiceReachesTheSample_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("dialogAnswers");
        QTest::addColumn<quint32>("sample");
        QTest::newRow("first swatch") << "swatch 0" << false << 0x000019u;
        QTest::newRow("last swatch") << "swatch 69" << false << 0xFAFAFAu;
        QTest::newRow("cancel") << "cancel" << false << kButtonFace;
        QTest::newRow("close box") << "close" << false << kButtonFace;
        QTest::newRow("other colour") << "other" << true << 0x123456u;
        QTest::newRow("other colour cancelled") << "other" << false << kButtonFace;
    }
    void choiceReachesTheSample() {
        QFETCH(QString, action);
        QFETCH(bool, dialogAnswers);
        QFETCH(quint32, sample);
        TestApp t;
        Form3* f = openEditor(t);
        // Queued before the picker opens; an empty optional stands for a cancelled colour dialog.
        if (action == "other")
            t.fake.dialogs.colours.enqueue(dialogAnswers ? std::optional<std::uint32_t>(0x123456)
                                                         : std::nullopt);
        // Set up before the click on the sample, because that click does not return until the
        // picker has closed.
        whenModal<Form4>([action](Form4* p) {
            if (action.startsWith("swatch"))
                QTest::mouseClick(p->Pic_clr[action.mid(7).toInt()], Qt::LeftButton);
            else if (action == "cancel")
                p->Command2->click();
            else if (action == "close")
                p->close();
            else
                p->Command1->click();
        });
        QTest::mouseClick(f->Picture1, Qt::LeftButton);
        QCOMPARE(f->picture1BackColor(), sample);
        // Picked or not, the editor counts the visit to the picker as an edit.
        QCOMPARE(f->Changed, 1);
        if (action == "other") QCOMPARE(t.fake.dialogs.initialColours.value(0), 0u);
        f->Sav();
        // The colour is stored as a signed 32-bit decimal: 0x123456 becomes 1193046, and a value
        // with the top bit set comes out negative.
        QCOMPARE(t.get("Page1", "BtnColor1"), QString::number(static_cast<std::int32_t>(sample)));
    }
};

QTEST_MAIN(ColourPickerTest)
#include "test_colour_picker.moc"
