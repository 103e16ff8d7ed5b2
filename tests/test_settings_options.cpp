// The settings dialog's options: what its creation shows, the skin folder, and OK's steps.
#include "app/startup_window.h"
#include "bar/launcher_bar.h"
#include "dialogs/settings_dialog.h"
#include "skin/skins.h"
#include "tests/support/test_support.h"
#include "ui/colour_button.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

using namespace kb;

namespace {

// The bar's form1() and CurPage come before form3(), so the dialog is opened on page 1. The tests
// rely on this when they look for an edit of Text1 under Page1/AppName1. A test that needs stored
// values has to put them in the store before calling this, because the controls take them up as
// the dialog opens.
Form3* openDialog(TestApp& t) {
    t.app().form1();
    t.app().CurPage = 1;
    Form3* f = t.app().form3();
    f->show();
    return f;
}

// The default "missing" tells a key that was not written from one stored as empty text. Unticking
// the skin folder must give QString(), while Cancel must leave "missing".
QString setting(TestApp& t, const char* key) {
    return t.get(QStringLiteral("Settings"), QLatin1String(key), QStringLiteral("missing"));
}

} // namespace

// Each test builds its own TestApp, so no stored value, queued answer or recorded box carries over
// to the next. Qt Test pairs a slot with the one of the same name ending in _data and runs it once
// for each row.
class SettingsOptionsTest : public QObject {
    Q_OBJECT
private slots:
    void emptyStoreShowsTheDefaults() {
        TestApp t;
        Form3* f = openDialog(t);
        QVERIFY(!f->Check1->isChecked());
        // The skin folder's controls follow Check1, so with no folder stored they start disabled.
        for (QWidget* w : {static_cast<QWidget*>(f->Label8), static_cast<QWidget*>(f->Text7),
                           static_cast<QWidget*>(f->Label9), static_cast<QWidget*>(f->Command9)})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(f->Label14->isEnabled() && f->Label15->isEnabled() && f->Command8->isEnabled());
        QCOMPARE(f->Text7->text(), QString());
        QCOMPARE(f->dir1Path(), QDir::toNativeSeparators(QDir::currentPath()));
        QCOMPARE(f->Text6->text(), QStringLiteral("M"));
        QVERIFY(f->Check2->isChecked());
        // Entry 0 is "no function key" and entry 16 is F16, so the index doubles as the number
        // stored under FunctionKey.
        QCOMPARE(f->Combo1->count(), 17);
        QCOMPARE(f->Combo1->currentText(), QStringLiteral("(なし)"));
        QCOMPARE(f->Combo1->itemText(16), QStringLiteral("F16"));
        QCOMPARE(f->HScroll2->value(), 50);
        QCOMPARE(f->Label12->text(), QStringLiteral("50"));
        QVERIFY(!f->Check3->isChecked());
        // Ticking the box must enable the folder controls at once, without an OK or a reopened
        // dialog.
        f->Check1->setChecked(true);
        QVERIFY(f->Text7->isEnabled() && f->Command9->isEnabled());
    }

    // Hand-edited values: each control shows what the rest of the program makes of the text,
    // within the range the control takes.
    void storedValuesTheControlsCannotTake_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // The hotkey is a single character, so "Qwerty" is cut to its first letter.
        QTest::newRow("long key") << "Key"
                                  << "Qwerty"
                                  << "Q";
        QTest::newRow("empty key") << "Key"
                                   << ""
                                   << "";
        // UseCtrlKey counts as on for 1 alone. The same 2 and -1 mean on for FormTopMost further
        // down, so the two settings cannot share one reading rule.
        QTest::newRow("ctrl 2") << "UseCtrlKey"
                                << "2"
                                << "off";
        QTest::newRow("ctrl -1") << "UseCtrlKey"
                                 << "-1"
                                 << "off";
        QTest::newRow("ctrl no number") << "UseCtrlKey"
                                        << "yes"
                                        << "off";
        // Blanks around the number do not spoil it: " 1 " still reads as 1.
        QTest::newRow("ctrl 1") << "UseCtrlKey"
                                << " 1 "
                                << "on";
        // Numbers outside the list are pulled to its nearest end: 17 becomes 16 and -4 becomes 0.
        QTest::newRow("function 17") << "FunctionKey"
                                     << "17"
                                     << "16";
        QTest::newRow("function -4") << "FunctionKey"
                                     << "-4"
                                     << "0";
        // "F3" is text and not a number, so it gives entry 0 and not entry 3.
        QTest::newRow("function no number") << "FunctionKey"
                                            << "F3"
                                            << "0";
        QTest::newRow("function 3") << "FunctionKey"
                                    << "3"
                                    << "3";
        // The interval is held within 0 to 1000, so 5000 shows as 1000 and -7 as 0.
        QTest::newRow("interval 5000") << "CheckInterval"
                                       << "5000"
                                       << "1000";
        QTest::newRow("interval -7") << "CheckInterval"
                                     << "-7"
                                     << "0";
        // Text that is no number falls back to the default of 50, not to 0. The difference matters
        // because a stored 0 is a valid choice that stops the watcher, as the next row keeps it.
        QTest::newRow("interval no number") << "CheckInterval"
                                            << "fast"
                                            << "50";
        QTest::newRow("interval 0") << "CheckInterval"
                                    << "0"
                                    << "0";
        QTest::newRow("on top 2") << "FormTopMost"
                                  << "2"
                                  << "on";
        QTest::newRow("on top -1") << "FormTopMost"
                                   << "-1"
                                   << "on";
        // Text that is no number reads as off, although numbers other than 0 such as 2 and -1 read
        // as on.
        QTest::newRow("on top no number") << "FormTopMost"
                                          << "x"
                                          << "off";
    }
    void storedValuesTheControlsCannotTake() {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        TestApp t;
        // Stored before the dialog is opened, as the test is about what the controls make of the
        // text at that point.
        t.set("Settings", key, stored);
        Form3* f = openDialog(t);
        auto onOff = [](QCheckBox* c) { return c->isChecked() ? QStringLiteral("on") : "off"; };
        QString actual;
        // The key picks the control to look at. The last branch takes whatever is left, which is
        // FormTopMost today; a row with a new key would be compared with Check3 unless it gets a
        // branch here.
        if (key == "Key")
            actual = f->Text6->text();
        else if (key == "UseCtrlKey")
            actual = onOff(f->Check2);
        else if (key == "FunctionKey")
            actual = QString::number(f->Combo1->currentIndex());
        else if (key == "CheckInterval")
            actual = f->Label12->text();
        else
            actual = onOff(f->Check3);
        QCOMPARE(actual, shown);
        // The scroll bar and its label must agree, so a value brought into range has to reach
        // both.
        if (key == "CheckInterval") QCOMPARE(QString::number(f->HScroll2->value()), shown);
    }

    void storedFolderIsShownAndKept_data() {
        QTest::addColumn<bool>("exists");
        QTest::newRow("existing folder") << true;
        QTest::newRow("folder gone") << false;
    }
    void storedFolderIsShownAndKept() {
        QFETCH(bool, exists);
        TestApp t;
        // Both rows end in a slash, and the second names a folder that was not created. The text
        // box shows the slash while dir1Path() drops it, hence chopped(1) below.
        const QString folder =
            exists ? t.dir.path() + QStringLiteral("/") : t.dir.filePath(QStringLiteral("gone/"));
        t.set("Settings", "Folder", folder);
        Form3* f = openDialog(t);
        // A stored folder that is not empty is what ticks Check1; no setting of its own is written
        // for the box.
        QVERIFY(f->Check1->isChecked());
        QVERIFY(f->Text7->isEnabled());
        QCOMPARE(f->Text7->text(), folder);
        QCOMPARE(f->dir1Path(), folder.chopped(1));
        f->Command4->click();
        // OK stores the path from dir1Path() put through Addyenmark, not the text as it was read.
        // A folder that no longer exists is kept in the same way and not replaced by another.
        QCOMPARE(setting(t, "Folder"), Addyenmark(folder.chopped(1)));
    }

    void typedFolderTextIsIgnored() {
        TestApp t;
        Form3* f = openDialog(t);
        f->Check1->setChecked(true);
        // Text put straight into Text7 does not move dir1Path(), which is still the current
        // directory, and that is the path OK saves.
        f->Text7->setText(QStringLiteral("/typed/by/hand"));
        f->Command4->click();
        QCOMPARE(setting(t, "Folder"), Addyenmark(QDir::toNativeSeparators(QDir::currentPath())));
    }

    void folderBrowser() {
        TestApp t;
        Form3* f = openDialog(t);
        f->Check1->setChecked(true);
        const QString before = f->dir1Path();
        // The fake folder browser hands out queued answers in order. The empty one comes first and
        // must leave both the text box and the path as they were.
        t.fake.dialogs.folders.enqueue(QString());
        f->Command9->click();
        QCOMPARE(t.fake.dialogs.titles.value(0),
                 QStringLiteral("スキンのあるフォルダを選んでください"));
        QCOMPARE(f->Text7->text(), QString());
        QCOMPARE(f->dir1Path(), before);
        // A chosen folder changes the text box and dir1Path() together, so the OK below stores the
        // choice.
        t.fake.dialogs.folders.enqueue(t.dir.path());
        f->Command9->click();
        QCOMPARE(f->Text7->text(), t.dir.path());
        QCOMPARE(f->dir1Path(), t.dir.path());
        f->Command4->click();
        QCOMPARE(setting(t, "Folder"), Addyenmark(t.dir.path()));
    }

    void uncheckedSkinStoresTheEmptyFolder() {
        TestApp t;
        t.set("Settings", "Folder", t.dir.path() + QStringLiteral("/"));
        Form3* f = openDialog(t);
        f->Check1->setChecked(false);
        QVERIFY(!f->Text7->isEnabled());
        f->Command4->click();
        // The key is written with empty text and not left alone. Had OK skipped it, the old folder
        // would still be here and would tick Check1 again at the next opening.
        QCOMPARE(setting(t, "Folder"), QString());
    }

    void okWithoutHotkeyWarnsAndSavesNothing() {
        TestApp t;
        Form3* f = openDialog(t);
        f->Text1->setText(QStringLiteral("edited"));
        // Combo1 is still at entry 0, so clearing the letter leaves no hotkey. Check2 is ticked by
        // default, which shows that Ctrl alone does not count as one.
        f->Text6->clear();
        // The answer is queued before the click, because the box is shown and answered while
        // click() runs.
        t.fake.boxes.expect(mb::kIdOk);
        f->Command4->click();
        QCOMPARE(t.fake.boxes.shown.size(), 1);
        QCOMPARE(t.fake.boxes.shown[0].text, QStringLiteral("ホットキーが割り当てられていません"));
        QCOMPARE(t.fake.boxes.shown[0].flags, 0x30u);
        QVERIFY(f->isVisible());
        // The refused OK leaves the same dialog open with its edit still pending, so the user can
        // add a key and try again.
        QCOMPARE(t.app().existingForm3(), f);
        QCOMPARE(f->Changed, 1);
        // The hotkey check has to come before the first write. If it came later, some of these
        // keys would already be stored when the warning appears.
        for (const char* key :
             {"Folder", "Key", "UseCtrlKey", "FunctionKey", "CheckInterval", "FormTopMost"})
            QCOMPARE(setting(t, key), QStringLiteral("missing"));
        // The editor's change is held back too, and the single box above shows that OK did not go
        // on to ask about it.
        QCOMPARE(t.get("Page1", "AppName1", "missing"), QStringLiteral("missing"));
        QVERIFY(t.fake.shortcut.bindings.isEmpty());
    }

    void okStoresTheOptions_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<int>("function");
        QTest::addColumn<int>("interval");
        QTest::addColumn<bool>("onTop");
        // The keys the desktop's shortcut is bound to after OK: the watcher's reading of them.
        QTest::addColumn<QList<int>>("keys");
        // With Ctrl ticked the binding starts with 0x11, followed by the letter's character code.
        QTest::newRow("defaults") << "M" << true << 0 << 50 << false << QList<int>{0x11, 'M'};
        // An empty letter is accepted as long as a function key is chosen. Entry 3 gives 0x72,
        // which is 0x6F + 3.
        QTest::newRow("no key, F3") << "" << true << 3 << 50 << false << QList<int>{0x11, 0x72};
        QTest::newRow("letter alone") << "M" << false << 0 << 1000 << true << QList<int>{'M'};
        // Letter and function key can be bound together. The lower-case "k" is stored and bound as
        // it stands, 0x6B, and entry 16 gives 0x6F + 16 = 0x7F. An interval of 0 does not keep the
        // shortcut from being bound.
        QTest::newRow("both, stopped")
            << "k" << true << 16 << 0 << false << QList<int>{0x11, 0x6B, 0x7F};
    }
    void okStoresTheOptions() {
        QFETCH(QString, key);
        QFETCH(bool, ctrl);
        QFETCH(int, function);
        QFETCH(int, interval);
        QFETCH(bool, onTop);
        QFETCH(QList<int>, keys);
        TestApp t;
        Form3* f = openDialog(t);
        f->Text6->setText(key);
        f->Check2->setChecked(ctrl);
        f->Combo1->setCurrentIndex(function);
        f->HScroll2->setValue(interval);
        f->Check3->setChecked(onTop);
        // The dialog is deleted some time after OK, so f must not be used once the click is done.
        // existingForm3() has to be null straight away, while the guard may take a few turns of
        // the event loop to clear.
        QPointer<Form3> guard(f);
        f->Command4->click();
        QVERIFY(t.fake.boxes.shown.isEmpty());
        QCOMPARE(setting(t, "Key"), key);
        QCOMPARE(setting(t, "UseCtrlKey"), ctrl ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(setting(t, "FunctionKey"), QString::number(function));
        QCOMPARE(setting(t, "CheckInterval"), QString::number(interval));
        QCOMPARE(setting(t, "FormTopMost"), onTop ? QStringLiteral("1") : QStringLiteral("0"));
        // Check1 was left unticked, so the folder is stored as empty text.
        QCOMPARE(setting(t, "Folder"), QString());
        QCOMPARE(t.fake.windows.isTopMost(t.app().form1()), onTop);
        // The whole list is compared, so OK must bind the shortcut exactly once and leave no
        // earlier binding beside it.
        QCOMPARE(t.fake.shortcut.bindings, QList<QList<int>>{keys});
        QVERIFY(!t.app().existingForm3());
        QTRY_VERIFY(guard.isNull());
    }

    // A store that cannot be written is said at the first save that fails, once for the run,
    // in a box titled "Kestrel" that names where the settings are kept.
    void unwritableStoreIsSaidOnce() {
        TestApp t;
        // A folder under the settings file's own name stops the store from creating that file,
        // whatever rights the user running the test has.
        QVERIFY(QDir(t.dir.path()).mkdir(QStringLiteral("Kestrelbar.conf")));
        t.app().SayStoreFailures();
        t.fake.boxes.expect(mb::kIdOk);
        openDialog(t)->Command4->click();
        QCOMPARE(t.fake.boxes.shown.size(), 1);
        QCOMPARE(t.fake.boxes.shown[0].caption, QStringLiteral("Kestrel"));
        QVERIFY(t.fake.boxes.shown[0].text.contains(t.store.location()));
        QCOMPARE(t.fake.boxes.shown[0].flags, mb::kOk | mb::kIconWarning);
        // The dialog still closes when saving fails; the user is told but not held in it.
        QTRY_VERIFY(!t.app().existingForm3());
        // A second OK and a direct WriteSetting both meet the same unwritable store. No answer is
        // queued for them, and the count must stay at one.
        openDialog(t)->Command4->click();
        t.app().WriteSetting("Settings", "DefPage", "2");
        QCOMPARE(t.fake.boxes.shown.size(), 1);
    }

    void okAsksAboutTheEditorsEdits_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(mb::kIdYes);
        QTest::newRow("no") << int(mb::kIdNo);
    }
    void okAsksAboutTheEditorsEdits() {
        QFETCH(int, answer);
        TestApp t;
        Form3* f = openDialog(t);
        f->Text1->setText(QStringLiteral("edited"));
        t.fake.boxes.expect(answer);
        f->Command4->click();
        QCOMPARE(t.fake.boxes.shown.value(0).flags, 0x24u);
        // No drops the editor's change but does not cancel OK: the options are still saved, as the
        // stored "M" below shows for either answer.
        QCOMPARE(t.get("Page1", "AppName1", "missing"),
                 answer == mb::kIdYes ? QStringLiteral("edited") : QStringLiteral("missing"));
        QCOMPARE(setting(t, "Key"), QStringLiteral("M"));
    }

    // A colour applied earlier shows on the bar once OK recolours it.
    void okRecoloursTheBar() {
        TestApp t;
        Form3* f = openDialog(t);
        f->setPicture1BackColor(0x0000FF);
        f->Command6->click();
        // Command6 applies the colour to the button's settings, but the bar keeps its old colour
        // until OK.
        QCOMPARE(t.app().form1()->Mainbtn[0]->backColor(), 0x8000000Fu);
        // Even with No as the answer to OK's question, the bar takes the colour applied earlier.
        t.fake.boxes.expect(mb::kIdNo);
        f->Command4->click();
        QCOMPARE(t.app().form1()->Mainbtn[0]->backColor(), 0x0000FFu);
    }

    void intervalZeroStopsTheWatcherAndALaterOkStartsIt() {
        TestApp t;
        QTimer* watcher = t.app().form2()->Timer2;
        // Started by hand, so that the stop after the first OK is a change the test can see.
        watcher->start(50);
        Form3* f = openDialog(t);
        f->HScroll2->setValue(0);
        f->Command4->click();
        QVERIFY(!watcher->isActive());
        // The first dialog is finished after its OK, so a new one is fetched. It must show the
        // stored 0 and not fall back to the default of 50.
        f = t.app().form3();
        QCOMPARE(f->HScroll2->value(), 0);
        f->HScroll2->setValue(200);
        f->Command4->click();
        QVERIFY(watcher->isActive());
        // The restarted timer takes the new 200 milliseconds, not the 50 it ran with before.
        QCOMPARE(watcher->interval(), 200);
    }

    // The label follows the thumb only once it is released.
    void intervalLabelWaitsForTheRelease() {
        TestApp t;
        Form3* f = openDialog(t);
        // setSliderDown(true) stands in for a thumb held by the mouse, so the value may change
        // while the label waits.
        f->HScroll2->setSliderDown(true);
        f->HScroll2->setValue(300);
        QCOMPARE(f->Label12->text(), QStringLiteral("50"));
        f->HScroll2->setSliderDown(false);
        QCOMPARE(f->Label12->text(), QStringLiteral("300"));
        // Steps made without holding the thumb reach the label at once: a page adds 30, from 300
        // to 330, and a single step back gives 329.
        f->HScroll2->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(f->Label12->text(), QStringLiteral("330"));
        f->HScroll2->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(f->Label12->text(), QStringLiteral("329"));
    }

    void cancelSavesNothing() {
        TestApp t;
        Form3* f = openDialog(t);
        f->Text6->setText(QStringLiteral("Z"));
        f->Text1->setText(QStringLiteral("edited"));
        f->Command3->click();
        // Cancel drops the pending edits of both the options and the editor without a question,
        // and closes the dialog.
        QVERIFY(t.fake.boxes.shown.isEmpty());
        QCOMPARE(setting(t, "Key"), QStringLiteral("missing"));
        QVERIFY(!t.app().existingForm3());
    }
};

QTEST_MAIN(SettingsOptionsTest)
#include "test_settings_options.moc"
