// The bar from the keyboard: where the focus starts and how it walks, what Enter, Space, the
// menu key and Escape do, and that a mouse user never sees the focus mark.
#include "bar/launcher_bar.h"
#include "bar/tip_window.h"
#include "dialogs/page_switcher.h"
#include "dialogs/settings_dialog.h"
#include "tests/support/modal_helpers.h"
#include "tests/support/test_support.h"
#include "ui/colour_button.h"
#include "ui/picture_box.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

using namespace kb;

class TestBarKeyboard : public QObject {
    Q_OBJECT
    std::unique_ptr<TestApp> t;
    Form1* bar() { return t->app().form1(); }
    Form1* broughtUp() { return broughtUpBar(*t); }
    QWidget* focused() { return bar()->focusWidget(); }

private slots:
    void init() { t = std::make_unique<TestApp>(); }
    void cleanup() { t.reset(); }

    void broughtToFrontTheKeyboardStartsOnButtonOneWithoutMark() {
        Form1* b = broughtUp();
        QCOMPARE(focused(), b->Mainbtn[0]);
        QVERIFY(!b->focusMarksShown());
        QVERIFY(!b->Mainbtn[0]->focusMarkShown());
        // A mouse-only click on a button leaves the focus alone.
        QCOMPARE(b->Mainbtn[5]->focusPolicy(), Qt::TabFocus);
    }

    void arrowsWalkEveryControlAndWrap_data() {
        QTest::addColumn<int>(
            "from"); // index in keyboardOrder: 0 menu, 1..40, 41 page, 42 settings
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::newRow("right to button 2") << 1 << int(Qt::Key_Right) << 2;
        QTest::newRow("left from button 1 to the menu button") << 1 << int(Qt::Key_Left) << 0;
        QTest::newRow("button 40 to the page button") << 40 << int(Qt::Key_Right) << 41;
        QTest::newRow("page button to settings") << 41 << int(Qt::Key_Right) << 42;
        QTest::newRow("settings wraps to the menu button") << 42 << int(Qt::Key_Right) << 0;
        QTest::newRow("menu button wraps to settings") << 0 << int(Qt::Key_Left) << 42;
    }
    void arrowsWalkEveryControlAndWrap() {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        Form1* b = broughtUp();
        const QList<QWidget*> order = b->keyboardOrder();
        QCOMPARE(order.size(), 43);
        order[from]->setFocus();
        QTest::keyClick(order[from], Qt::Key(key));
        QCOMPARE(focused(), order[to]);
        // The first key shows the mark; a mouse press takes it away again.
        QVERIFY(b->focusMarksShown());
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(200, 1));
        QVERIFY(!b->focusMarksShown());
    }

    void enterAndSpaceDoWhatAClickDoes_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("enter") << int(Qt::Key_Return);
        QTest::newRow("keypad enter") << int(Qt::Key_Enter);
        QTest::newRow("space") << int(Qt::Key_Space);
    }
    void enterAndSpaceDoWhatAClickDoes() {
        QFETCH(int, key);
        t->set("Page1", "AppPath2", "/usr/bin/true");
        Form1* b = broughtUp();
        QTest::keyClick(b->Mainbtn[0], Qt::Key_Right);
        QTest::keyClick(focused(), Qt::Key(key));
        // Once: Space clicks on its press, not again on its release.
        QCOMPARE(t->fake.shell.calls.size(), 1);
        QCOMPARE(t->fake.shell.calls[0].file, QStringLiteral("/usr/bin/true"));
    }

    void enterOpensThePageSwitcherAndItsKeyboardTurnsThePage() {
        Form1* b = broughtUp();
        b->Pgchbtn->setFocus();
        bool seen = false;
        whenModal<Form5>([&](Form5* f) {
            seen = true;
            QCOMPARE(f->focusWidget(), f->FSB1);
            // Right turns towards the last page, as the thumb moves.
            QTest::keyClick(f->FSB1, Qt::Key_Right);
            QTest::keyClick(f->FSB1, Qt::Key_Right);
            QTest::keyClick(f->FSB1, Qt::Key_Right);
            QTest::keyClick(f->FSB1, Qt::Key_Left);
            QTest::keyClick(f->FSB1, Qt::Key_Return);
        });
        QTest::keyClick(b->Pgchbtn, Qt::Key_Return);
        QVERIFY(seen);
        QCOMPARE(int(t->app().CurPage), 3);
        QCOMPARE(b->Pgchbtn->accessibleName(), QString::fromUtf8("ページの切り替え (3 ページ目)"));
    }

    void enterOnTheSettingsButtonOpensTheSettings() {
        Form1* b = broughtUp();
        b->Picture1->setFocus();
        QString opened;
        whenModal<Form3>([&](Form3* f) {
            opened = f->objectName();
            f->reject();
        });
        QTest::keyClick(b->Picture1, Qt::Key_Space);
        QCOMPARE(opened, QStringLiteral("Form3"));
    }

    // Unticking "always on top" changes nothing at OK: the keyboard coming back to the bar
    // after the dialog leaves it in the layer it was in.
    void settingsFromTheKeyboardKeepTheLayerAtOk_data() {
        QTest::addColumn<bool>("untick");
        QTest::newRow("unticked") << true;
        QTest::newRow("left ticked") << false;
    }
    void settingsFromTheKeyboardKeepTheLayerAtOk() {
        QFETCH(bool, untick);
        t->set("Settings", "FormTopMost", "1");
        Form1* b = broughtUp();
        QVERIFY(t->fake.windows.isTopMost(b));
        b->Picture1->setFocus();
        whenModal<Form3>([&](Form3* f) {
            if (untick) f->Check3->setChecked(false);
            f->Command4->click();
        });
        QTest::keyClick(b->Picture1, Qt::Key_Return);
        QCOMPARE(t->get("Settings", "FormTopMost"), untick ? QString("0") : QString("1"));
        QVERIFY(t->fake.windows.isTopMost(b));
        QCOMPARE(focused(), b->Picture1);
    }

    void theSettingsColourSampleOpensThePickerFromTheKeyboard() {
        Form3* f = t->app().form3();
        bool opened = false;
        whenModal<QDialog>([&](QDialog* d) {
            opened = d->objectName() == QStringLiteral("Form4");
            d->reject();
        });
        QTest::keyClick(f->Picture1, Qt::Key_Space);
        QVERIFY(opened);
    }

    void menuKeyShowsTheTipBelowTheButtonWithItsAccessKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("outcome"); // "run", "change", "closed"
        QTest::newRow("R runs") << int(Qt::Key_R) << 0 << "run";
        QTest::newRow("Alt+R runs") << int(Qt::Key_R) << int(Qt::AltModifier) << "run";
        QTest::newRow("Enter runs") << int(Qt::Key_Return) << 0 << "run";
        QTest::newRow("H changes") << int(Qt::Key_H) << 0 << "change";
        QTest::newRow("Alt+C closes") << int(Qt::Key_C) << int(Qt::AltModifier) << "closed";
        QTest::newRow("Escape closes") << int(Qt::Key_Escape) << 0 << "closed";
    }
    void menuKeyShowsTheTipBelowTheButtonWithItsAccessKeys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, outcome);
        t->set("Page1", "AppName3", "Editor");
        t->set("Page1", "AppPath3", "/usr/bin/editor");
        Form1* b = broughtUp();
        b->move(100, 200);
        b->Mainbtn[2]->setFocus();
        t->fake.cursor.pos = QPoint(900, 700); // the pointer is elsewhere
        QTest::keyClick(b->Mainbtn[2], Qt::Key_Menu);
        frmTTP* tip = t->app().existingTip();
        QVERIFY(tip && tip->isVisible());
        QCOMPARE(t->app().TipIndex, 2);
        const QPoint below = b->Mainbtn[2]->mapToGlobal(QPoint(0, b->Mainbtn[2]->height() + 1));
        QCOMPARE(tip->pos(), below);
        // The keys reach the tip's buttons from the bar; the focus never leaves the button.
        QTest::keyClick(b->Mainbtn[2], Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(focused(), b->Mainbtn[2]);
        QCOMPARE(t->fake.shell.calls.size(), outcome == "run" ? 1 : 0);
        if (outcome == "change") {
            Form3* settings = t->app().existingForm3();
            QVERIFY(settings && settings->isVisible());
            QCOMPARE(settings->upDown1Value(), 3);
        }
        QTRY_VERIFY(!t->app().existingTip() || !t->app().existingTip()->isVisible());
        QVERIFY(t->fake.focus.activated.isEmpty()); // Escape closed the tip, nothing more
    }

    void movingOnClosesTheKeyboardsTip() {
        t->set("Page1", "AppName3", "Editor");
        t->set("Page1", "AppPath3", "/usr/bin/editor");
        Form1* b = broughtUp();
        b->Mainbtn[2]->setFocus();
        QTest::keyClick(b->Mainbtn[2], Qt::Key_F10, Qt::ShiftModifier);
        QVERIFY(t->app().existingTip() && t->app().existingTip()->isVisible());
        QTest::keyClick(b->Mainbtn[2], Qt::Key_Right);
        QTRY_VERIFY(!t->app().existingTip() || !t->app().existingTip()->isVisible());
        // Enter is now button 4's, which has nothing to open; not the tip's run.
        QTest::keyClick(focused(), Qt::Key_Return);
        QVERIFY(t->fake.shell.calls.isEmpty());
    }

    void shiftF10OnAnEmptyButtonShowsNothing() {
        Form1* b = broughtUp();
        QTest::keyClick(b->Mainbtn[0], Qt::Key_F10, Qt::ShiftModifier);
        QVERIFY(!t->app().existingTip() || !t->app().existingTip()->isVisible());
    }

    void escapeHandsTheFocusBackToTheWindowThatHadIt() {
        Form1* b = broughtUp();
        // The hotkey held down brings the bar up again while it is already active: the window
        // to go back to stays the terminal.
        b->show();
        t->fake.focus.active = b->winId();
        t->app().BringToFront(b);
        QTest::keyClick(b->Mainbtn[0], Qt::Key_Right);
        QTest::keyClick(focused(), Qt::Key_Escape);
        QCOMPARE(t->fake.focus.activated, QList<FocusOwner::Handle>{42});
        QVERIFY(!b->focusMarksShown());
        // Nothing left to go back to.
        QTest::keyClick(focused(), Qt::Key_Escape);
        QCOMPARE(t->fake.focus.activated.size(), 1);
    }
};

QTEST_MAIN(TestBarKeyboard)
#include "test_bar_keyboard.moc"
