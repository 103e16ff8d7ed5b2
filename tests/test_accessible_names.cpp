// What assistive tools read in each window: names that say what a control is, in Japanese,
// buttons that act as buttons, and a reading order that follows the window.
#include "bar/elided_label.h"
#include "bar/launcher_bar.h"
#include "bar/tip_window.h"
#include "dialogs/about_box.h"
#include "dialogs/colour_picker.h"
#include "dialogs/page_switcher.h"
#include "dialogs/settings_dialog.h"
#include "tests/support/test_support.h"
#include "ui/colour_button.h"
#include "ui/picture_box.h"
#include "ui/up_down.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

using namespace kb;

namespace {

// Qt keeps the interface in its own cache, so callers must not delete it. The helpers and tests
// use the result without a null check, so the object has to be one Qt has an interface for.
QAccessibleInterface* of(QObject* o) {
    return QAccessible::queryAccessibleInterface(o);
}
// Asks the interface rather than the widget's accessibleName property, so names that Qt derives
// from a caption or a buddy label count too.
QString nameOf(QObject* o) {
    return of(o)->text(QAccessible::Name);
}

} // namespace

class TestAccessibleNames : public QObject {
    Q_OBJECT
    std::unique_ptr<TestApp> t;

private slots:
    // Qt Test runs this before each data row as well as each plain test, so values stored by one
    // row are never seen by the next.
    void init() { t = std::make_unique<TestApp>(); }
    void cleanup() { t.reset(); }

    void launchButtonsSayTheirNumberAndItem_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("configured") << "Editor"
                                    << "/usr/bin/editor"
                                    << "7: Editor";
        // With neither name nor path the number is followed by the "not set" mark, without a
        // colon.
        QTest::newRow("empty") << ""
                               << ""
                               << "7 (未設定)";
        // An empty name falls back to the path, so a button that can launch something is not read
        // as unset.
        QTest::newRow("path without a name") << ""
                                             << "/usr/bin/editor"
                                             << "7: /usr/bin/editor";
        // A name alone is enough to count as set, and its tags must come through unchanged.
        QTest::newRow("markup stays text") << "<b>x</b>"
                                           << ""
                                           << "7: <b>x</b>";
    }
    void launchButtonsSayTheirNumberAndItem() {
        QFETCH(QString, name);
        QFETCH(QString, path);
        QFETCH(QString, spoken);
        // Both values are stored before the bar is asked for, so the first name check needs no
        // change of focus.
        t->set("Page1", "AppName7", name);
        t->set("Page1", "AppPath7", path);
        Form1* b = t->app().form1();
        // The array counts from 0 and the stored keys from 1: Mainbtn[6] is the button of AppName7
        // and AppPath7.
        QCOMPARE(nameOf(b->Mainbtn[6]), spoken);
        QCOMPARE(of(b->Mainbtn[6])->text(QAccessible::Description), path);
        QCOMPARE(of(b->Mainbtn[6])->role(), QAccessible::Button);
        // A change made elsewhere (the settings dialog's apply) is read when the button gets
        // the focus.
        t->set("Page1", "AppName7", "Later");
        // Qt gives a widget the focus only in an active window. Without showing the bar and
        // waiting for activation, setFocus() would send no focus event and the old name would
        // stay.
        b->show();
        b->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(b));
        b->Mainbtn[6]->setFocus();
        // Holds for every row: once there is a name it is read, whether or not a path is stored.
        QCOMPARE(nameOf(b->Mainbtn[6]), QStringLiteral("7: Later"));
    }

    void theBarsOtherButtons() {
        // The start page has to be in the store before the bar is made, since the page button's
        // name carries its number.
        t->set("Settings", "DefPage", "5");
        Form1* b = t->app().form1();
        QCOMPARE(nameOf(b->Pgchbtn), QString::fromUtf8("ページの切り替え (5 ページ目)"));
        QCOMPARE(nameOf(b->Picture1), QString::fromUtf8("設定メニューを開きます"));
        QCOMPARE(nameOf(b->Picture2), QString::fromUtf8("終了"));
        // The picture buttons are buttons, and their press action is a click.
        QAccessibleInterface* menu = of(b->Picture2);
        QCOMPARE(menu->role(), QAccessible::Button);
        QVERIFY(menu->actionInterface());
        // Not run here: it would open the settings dialog's event loop.
        QVERIFY(of(b->Picture1)
                    ->actionInterface()
                    ->actionNames()
                    .contains(QAccessibleActionInterface::pressAction()));
    }

    // Controls are looked up by object name. "up", "down" and "Text3.scroll" are special values
    // that the test resolves itself.
    void settingsDialogControls_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("page box") << "Text4"
                                  << "ページ:";
        QTest::newRow("button number box") << "Text5"
                                           << "ボタン:";
        QTest::newRow("hotkey letter") << "Text6"
                                       << "ランチャー表示ホットキー: キー";
        QTest::newRow("up-down") << "UpDown1"
                                 << "ボタン番号";
        QTest::newRow("up arrow") << "up"
                                  << "次のボタン";
        QTest::newRow("down arrow") << "down"
                                    << "前のボタン";
        QTest::newRow("comment's scroll bar") << "Text3.scroll"
                                              << "コメントのスクロールバー";
        QTest::newRow("name box") << "Text1"
                                  << "アプリケーション名(L) :";
        QTest::newRow("interval") << "HScroll2"
                                  << "ホットキー監視間隔(S):";
        QTest::newRow("help") << "Command7"
                              << "ヘルプ";
        QTest::newRow("colour sample") << "Picture1"
                                       << "色設定 (サンプル色)";
    }
    void settingsDialogControls() {
        QFETCH(QString, control);
        QFETCH(QString, spoken);
        Form3* f = t->app().form3();
        // The scroll bar is reached through its text box, and the arrows are searched for inside
        // UpDown1 only. The casts give the branches of the conditional one common pointer type.
        QObject* o = control == "Text3.scroll"
                         ? static_cast<QObject*>(f->Text3->verticalScrollBar())
                     : control == "up" || control == "down"
                         ? static_cast<QObject*>(f->UpDown1->findChild<QToolButton*>(control))
                         : f->findChild<QWidget*>(control);
        // findChild() returns null for a name that does not exist; stopping here keeps nameOf()
        // from using it.
        QVERIFY(o);
        // Some names come from the caption before the box (its buddy), with the access key's
        // ampersand shown the way Qt reads it.
        QString got = nameOf(o);
        // A name read as "アプリケーション名(&L) :" compares as "アプリケーション名(L) :", so the rows can be
        // written without ampersands.
        got.replace(QStringLiteral("&"), QString());
        QCOMPARE(got, spoken);
        // The function-key list reads its value as its name on Linux; the caption goes with it.
        QCOMPARE(f->Combo1->accessibleName(),
                 QString::fromUtf8("ランチャー表示ホットキー: ファンクションキー"));
    }

    void tipReadsInOrderWithWholeTexts() {
        frmTTP* tip = t->app().tip();
        // 205 characters, too long for the label, so the shown text and the spoken name must
        // differ.
        const QString longPath = QStringLiteral("/opt/") + QString(200, QLatin1Char('a'));
        tip->fill(QStringLiteral("Editor"), longPath, QStringLiteral("line"), {});
        QCOMPARE(nameOf(tip), QString::fromUtf8("ボタンのヒント"));
        QVERIFY(tip->Label2->text() != longPath); // cut on the screen
        QCOMPARE(nameOf(tip->Label2), longPath);  // whole to a screen reader
        QAccessibleInterface* window = of(tip);
        QStringList order;
        // Children are taken in the order the interface lists them, which is the order a screen
        // reader walks through.
        for (int i = 0; i < window->childCount(); ++i)
            order << window->child(i)->object()->objectName();
        // Icon first, then the texts and the comment, then the buttons from Command3 down to
        // Command1. The numbers in the names do not give the reading order.
        QCOMPARE(order, (QStringList{"Picture1", "Label1", "Label2", "Label3", "Text1", "Command3",
                                     "Command2", "Command1"}));
        QCOMPARE(nameOf(tip->Text1), QString::fromUtf8("コメント:"));
        QCOMPARE(nameOf(tip->Picture1), QString::fromUtf8("アイコン"));
    }

    void pageSwitcherPreviewReadsButtonNumbers() {
        // Only the first button of page 2 is given a name, so the list shows one set and one unset
        // entry.
        t->set("Page2", "AppName1", "Mail");
        Form5* f = t->app().form5();
        // Moving the page bar to 2 is what fills the list and puts the page number into its name.
        f->FSB1->setValue(2);
        QCOMPARE(nameOf(f->FSB1), QString::fromUtf8("ページ"));
        QCOMPARE(nameOf(f->List1), QString::fromUtf8("2 ページ目のページ内容 :"));
        // The spoken text is kept in the item's own accessibility role, apart from the text it
        // displays. Row 0 stands for button 1.
        QCOMPARE(f->List1->item(0)->data(Qt::AccessibleTextRole).toString(), "1: Mail");
        QCOMPARE(f->List1->item(1)->data(Qt::AccessibleTextRole).toString(),
                 QString::fromUtf8("2 (未設定)"));
        // The keyboard starts on the page bar, so the arrow keys can change pages at once.
        QCOMPARE(f->focusWidget(), f->FSB1);
    }

    // Ten swatches share a hue, from dark to bright. Index 14 is the second hue (14 / 10 = 1) at
    // its fifth step (14 % 10 = 4), hence 50%. A step adds 25 to the channel: 5 x 25 = 125, which
    // is 7d, and the last step gives 250, which is fa.
    void colourSwatchesAreNamedButtons_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<QString>("rgb");
        QTest::newRow("darkest red") << 0 << "赤 (明るさ 10%)"
                                     << "#190000";
        QTest::newRow("green") << 14 << "緑 (明るさ 50%)"
                               << "#007d00";
        QTest::newRow("brightest grey") << 69 << "灰色 (明るさ 100%)"
                                        << "#fafafa";
    }
    void colourSwatchesAreNamedButtons() {
        QFETCH(int, index);
        QFETCH(QString, spoken);
        QFETCH(QString, rgb);
        // The settings dialog is fetched too because the chosen colour ends up in its sample,
        // where the test reads it back.
        Form3* editor = t->app().form3();
        Form4* f = t->app().form4();
        QCOMPARE(nameOf(f->Pic_clr[index]), spoken);
        QCOMPARE(of(f->Pic_clr[index])->text(QAccessible::Description), rgb);
        QCOMPARE(of(f->Pic_clr[index])->role(), QAccessible::Button);
        // Pressed through the accessibility interface, a swatch is chosen as by a click.
        of(f->Pic_clr[index])
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
        // One press must do both things: hand the colour over to the editor and end the picker as
        // accepted.
        QCOMPARE(editor->picture1BackColor(), Form4::paletteColour(index));
        QCOMPARE(f->result(), int(QDialog::Accepted));
    }

    void aboutBoxReadsEachLinkAfterItsCaption() {
        Form6* f = t->app().form6();
        QAccessibleInterface* window = of(f);
        QStringList order;
        for (int i = 0; i < window->childCount(); ++i)
            order << window->child(i)->object()->objectName();
        // The mail link Label6 comes straight after Label4, and the home page link Label7 after
        // Label5. Going by the numbers would read both captions before either link.
        QCOMPARE(order, (QStringList{"Picture1", "Label1", "Label2", "Label3", "Label4", "Label6",
                                     "Label5", "Label7", "Command1"}));
    }
};

QTEST_MAIN(TestAccessibleNames)
#include "test_accessible_names.moc"
