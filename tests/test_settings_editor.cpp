// The settings dialog's button editor: loading and saving a button, the Changed flag, the save
// question on a button change, the page change and the ways the dialog is opened.
#include "bar/launcher_bar.h"
#include "base/colours.h"
#include "dialogs/page_switcher.h"
#include "dialogs/settings_dialog.h"
#include "tests/support/modal_helpers.h"
#include "tests/support/test_support.h"
#include "ui/up_down.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

using namespace kb;

namespace {

// Opens the dialog without modality, so the test goes on while it is shown. The page is set before
// form3 because the dialog takes its page from CurPage, and whatever a test wants to see in the
// fields must be stored before this call.
Form3* openDialog(TestApp& t, std::int16_t page = 1) {
    t.app().form1();
    t.app().CurPage = page;
    Form3* f = t.app().form3();
    f->show();
    return f;
}

// Without a path argument an empty AppPath is still written, so the key exists with an empty
// value.
void storeButton(TestApp& t, int page, int n, const QString& name, const QString& path = {}) {
    const QString section = Module1::PageSection(page);
    t.set(section, QStringLiteral("AppName%1").arg(n), name);
    t.set(section, QStringLiteral("AppPath%1").arg(n), path);
}

} // namespace

class SettingsEditorTest : public QObject {
    Q_OBJECT
private slots:
    void emptyButtonAppliesDefaults() {
        TestApp t;
        Form3* f = openDialog(t);
        QCOMPARE(f->Text4->text(), QStringLiteral("1"));
        QCOMPARE(f->Text5->text(), QStringLiteral("1"));
        QCOMPARE(f->Changed, 0);
        QCOMPARE(f->picture1BackColor(), kButtonFace);
        f->Command6->click();
        // The fallback "missing" tells an absent key from an empty one: getting an empty string
        // back proves that applying wrote the key.
        QCOMPARE(t.get("Page1", "AppName1", "missing"), QString());
        QCOMPARE(t.get("Page1", "AppPath1", "missing"), QString());
        QCOMPARE(t.get("Page1", "Comment1", "missing"), QString());
        // Colours are stored as signed 32-bit decimals. The system colour 0x8000000F is 2147483663
        // unsigned, and less 4294967296 that is -2147483633.
        QCOMPARE(t.get("Page1", "BtnColor1"), QStringLiteral("-2147483633"));
        QCOMPARE(f->Changed, 0);
    }

    void storedColourShown_data() {
        QTest::addColumn<QString>("stored");
        // A separate column is needed because an absent key and an empty value differ: the first
        // shows the button face, the second black.
        QTest::addColumn<bool>("missing");
        QTest::addColumn<quint32>("shown");
        QTest::addColumn<QString>("saved");
        QTest::newRow("red") << "255" << false << 0xFFu << "255";
        QTest::newRow("missing") << "" << true << kButtonFace << "-2147483633";
        QTest::newRow("-1") << "-1" << false << kButtonFace << "-2147483633";
        QTest::newRow("empty is black") << "" << false << 0u << "0";
        QTest::newRow("no number is black") << "blue" << false << 0u << "0";
        // 0x80000018 is 2147483672, which as a signed number is -2147483624, so a system colour
        // survives loading and saving unchanged.
        QTest::newRow("system colour") << "-2147483624" << false << 0x80000018u << "-2147483624";
        QTest::newRow("beyond 32 bits") << "99999999999" << false << kButtonFace << "-2147483633";
    }
    void storedColourShown() {
        QFETCH(QString, stored);
        QFETCH(bool, missing);
        QFETCH(quint32, shown);
        QFETCH(QString, saved);
        TestApp t;
        if (!missing) t.set("Page1", "BtnColor1", stored);
        Form3* f = openDialog(t);
        QCOMPARE(f->picture1BackColor(), shown);
        QCOMPARE(f->Changed, 0);
        // Saving writes the colour that is shown and not the text that was loaded: "blue" comes
        // back as "0", and "-1" as the button face's number, even though nothing was edited.
        f->Sav();
        QCOMPARE(t.get("Page1", "BtnColor1"), saved);
    }

    void fieldsLoadAsPlainText() {
        TestApp t;
        storeButton(t, 2, 1, QStringLiteral("<b>名前</b> & co"), QStringLiteral("/usr/bin/x"));
        Form3* f = openDialog(t, 2);
        QCOMPARE(f->Text4->text(), QStringLiteral("2"));
        QCOMPARE(f->Text1->text(), QStringLiteral("<b>名前</b> & co"));
        QCOMPARE(f->Text2->text(), QStringLiteral("/usr/bin/x"));
        QCOMPARE(f->Changed, 0);
    }

    // A value too large to lay out in an editing box (one unbroken word of tens of kilobytes
    // froze the dialog for seconds) is shown in part, read-only, and saved back whole; a value
    // the program puts in its place is edited as usual.
    void overlongValueHeldWhole_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("name") << "AppName1" << QString(20000, QLatin1Char('n'));
        QTest::newRow("path") << "AppPath1"
                              << QStringLiteral("/") + QString(20000, QLatin1Char('p'));
        QTest::newRow("unbroken comment") << "Comment1" << QString(20000, QLatin1Char('c'));
        QString lines;
        // The line has 23 characters with its CR LF, so the loop stops after 13044 of them, at
        // 300012. Here the total length is what makes the value too large, not one unbroken word.
        while (lines.size() < 300000)
            lines += QStringLiteral("a short line of words\r\n");
        QTest::newRow("huge comment of short lines") << "Comment1" << lines;
    }
    void overlongValueHeldWhole() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        TestApp t;
        storeButton(t, 1, 1, QStringLiteral("name"), QStringLiteral("/bin/true"));
        t.set("Page1", key, value);
        Form3* f = openDialog(t);
        QWidget* box = key == "AppName1"   ? static_cast<QWidget*>(f->Text1)
                       : key == "AppPath1" ? static_cast<QWidget*>(f->Text2)
                                           : static_cast<QWidget*>(f->Text3);
        const QString shown = key == "AppName1"   ? f->Text1->text()
                              : key == "AppPath1" ? f->Text2->text()
                                                  : f->Text3->toPlainText();
        // This bound matters for the 300012-character comment. The 20000-character values would
        // pass it uncut, so for them the ellipsis and the read-only state below are what show that
        // the value is held.
        QVERIFY2(shown.size() < 70000, qPrintable(QString::number(shown.size())));
        QVERIFY(shown.contains(QChar(0x2026)));
        // The line edits and the comment box share no base class with an isReadOnly method, so the
        // state is read through the Qt property both of them have.
        QVERIFY(box->property("readOnly").toBool());
        f->Sav();
        // The box holds a shortened text with an ellipsis, so saving what it shows would destroy
        // the stored value. The whole value has to come back.
        QCOMPARE(t.get("Page1", key), value);
        // Holding one field must not disturb the others: with a long path or comment, the name is
        // still saved from its own box.
        QCOMPARE(t.get("Page1", "AppName1"), key == "AppName1" ? value : QStringLiteral("name"));

        // The program's own value replaces the held one and can be edited.
        f->Text1->setText(QStringLiteral("other"));
        f->Text2->setText(QStringLiteral("/bin/false"));
        f->setText3(QStringLiteral("short"));
        // All three boxes are checked in each row, both the one that was held, which must be
        // unlocked again, and the two that never were.
        for (QWidget* w : {static_cast<QWidget*>(f->Text1), static_cast<QWidget*>(f->Text2),
                           static_cast<QWidget*>(f->Text3)})
            QVERIFY(!w->property("readOnly").toBool());
        f->Sav();
        QCOMPARE(t.get("Page1", "AppName1"), QStringLiteral("other"));
        QCOMPARE(t.get("Page1", "AppPath1"), QStringLiteral("/bin/false"));
        QCOMPARE(t.get("Page1", "Comment1"), QStringLiteral("short"));
    }

    // The comment box works in paragraphs; the store keeps CR LF. Nothing may be lost on the
    // way through, a no-break space included.
    void commentKeepsLineBreaks() {
        TestApp t;
        const QString stored = QStringLiteral("一行目\r\n\r\nthree\u00a0four\r\n");
        t.set("Page1", "Comment1", stored);
        Form3* f = openDialog(t);
        // Three breaks make four paragraphs: the first line, an empty one, "three four" and the
        // empty one after the final CR LF.
        QCOMPARE(f->Text3->document()->blockCount(), 4);
        // Qt's toPlainText turns a no-break space into an ordinary one, so the comment has to be
        // read through text3, which keeps it.
        QCOMPARE(f->text3(), stored);
        f->Sav();
        QCOMPARE(t.get("Page1", "Comment1"), stored);

        f->Text3->moveCursor(QTextCursor::End);
        QTest::keyClick(f->Text3, Qt::Key_Return);
        QTest::keyClicks(f->Text3, QStringLiteral("end"));
        QCOMPARE(f->Changed, 1);
        f->Sav();
        // The cursor stood in the empty last paragraph, so Return adds one more break: the stored
        // text now ends in CR LF, CR LF, "end".
        QCOMPARE(t.get("Page1", "Comment1"), stored + QStringLiteral("\r\nend"));
    }

    // However the break is typed, the store gets CR LF, never a Unicode line separator.
    void typedLineBreaksAreStoredAsCrLf_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        // For Shift+Return, Qt's text boxes insert a line separator, U+2028, inside the paragraph
        // instead of starting a new one. Saving has to turn that into CR LF as well.
        QTest::newRow("Shift+Return") << int(Qt::Key_Return) << int(Qt::ShiftModifier);
        QTest::newRow("Shift+Enter")
            << int(Qt::Key_Enter) << int(Qt::ShiftModifier | Qt::KeypadModifier);
    }
    void typedLineBreaksAreStoredAsCrLf() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        TestApp t;
        Form3* f = openDialog(t);
        QTest::keyClicks(f->Text3, QStringLiteral("a"));
        QTest::keyClick(f->Text3, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTest::keyClicks(f->Text3, QStringLiteral("b"));
        f->Sav();
        QCOMPARE(t.get("Page1", "Comment1"), QStringLiteral("a\r\nb"));
    }

    void loneBreaksBecomeCrLfOnSave() {
        TestApp t;
        t.set("Page1", "Comment1", QStringLiteral("a\nb\rc"));
        Form3* f = openDialog(t);
        // A lone LF and a lone CR each count as one break, which makes three paragraphs.
        QCOMPARE(f->Text3->document()->blockCount(), 3);
        f->Sav();
        // The breaks are rewritten on saving even without an edit: the five characters loaded
        // become seven.
        QCOMPARE(t.get("Page1", "Comment1"), QStringLiteral("a\r\nb\r\nc"));
    }

    void changedFollowsEdits_data() {
        // The text is a small command for the test body: its start picks the edit, and an ending
        // of "apply" or "Ctxt" picks what follows it.
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("changed");
        QTest::newRow("typed name") << "type Text1" << 1;
        QTest::newRow("typed path") << "type Text2" << 1;
        QTest::newRow("typed comment") << "type Text3" << 1;
        QTest::newRow("name set by program") << "set Text1" << 1;
        QTest::newRow("name set to what it holds") << "same Text1" << 0;
        QTest::newRow("comment set to what it holds") << "same Text3" << 0;
        // Applying stores the fields but leaves the flag at 1, whereas reloading with Ctxt drops
        // the edit and clears it.
        QTest::newRow("apply after an edit") << "type Text1, apply" << 1;
        QTest::newRow("reload after an edit") << "type Text1, Ctxt" << 0;
    }
    void changedFollowsEdits() {
        QFETCH(QString, what);
        QFETCH(int, changed);
        TestApp t;
        storeButton(t, 1, 1, QStringLiteral("name"));
        t.set("Page1", "Comment1", QStringLiteral("x\r\ny"));
        Form3* f = openDialog(t);
        // Matched by its start because three rows share this edit; the other commands are matched
        // whole.
        if (what.startsWith("type Text1"))
            QTest::keyClicks(f->Text1, "a");
        else if (what == "type Text2")
            QTest::keyClicks(f->Text2, "a");
        else if (what == "type Text3")
            QTest::keyClicks(f->Text3, "a");
        else if (what == "set Text1")
            f->Text1->setText("other");
        else if (what == "same Text1")
            f->Text1->setText("name");
        else if (what == "same Text3")
            f->setText3(QStringLiteral("x\r\ny"));
        if (what.endsWith("apply")) f->Command6->click();
        if (what.endsWith("Ctxt")) f->Ctxt();
        QCOMPARE(f->Changed, changed);
    }

    void buttonChangeAsksToSave_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(mb::kIdYes);
        QTest::newRow("no") << int(mb::kIdNo);
    }
    void buttonChangeAsksToSave() {
        QFETCH(int, answer);
        TestApp t;
        storeButton(t, 1, 1, QStringLiteral("first"));
        storeButton(t, 1, 2, QStringLiteral("second"));
        Form3* f = openDialog(t);
        f->Text1->setText(QStringLiteral("edited"));
        t.fake.boxes.expect(answer);
        // Stepping from 1 to 2 with an edit pending raises the question inside this call, so the
        // answer has to be queued before it.
        f->UpDown1->stepUp();
        QCOMPARE(t.fake.boxes.shown.size(), 1);
        QCOMPARE(t.fake.boxes.shown[0].text, QStringLiteral("変更された部分を保存しますか？"));
        // 0x24 is 0x20 and 4, the Windows values for the question icon and the Yes and No buttons.
        QCOMPARE(t.fake.boxes.shown[0].flags, 0x24u);
        QCOMPARE(t.fake.boxes.shown[0].caption, QStringLiteral("Kestrel"));
        // The answer concerns the button being left. Yes must write "edited" to button 1 before
        // button 2's fields replace it in the boxes; No leaves "first" in the store.
        QCOMPARE(t.get("Page1", "AppName1"),
                 answer == mb::kIdYes ? QStringLiteral("edited") : QStringLiteral("first"));
        QCOMPARE(f->Text5->text(), QStringLiteral("2"));
        QCOMPARE(f->Text1->text(), QStringLiteral("second"));
        QCOMPARE(f->Changed, 0);
        // Unchanged now, so moving on asks nothing (the fake fails on an unexpected box).
        f->UpDown1->stepUp();
        QCOMPARE(f->Text5->text(), QStringLiteral("3"));
    }

    // Holding an arrow with edits pending: the first step asks, and nothing repeats while the
    // question is open or after it, when the release has gone to the question instead.
    void heldArrowAsksOnce_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(mb::kIdYes);
        QTest::newRow("no") << int(mb::kIdNo);
    }
    void heldArrowAsksOnce() {
        QFETCH(int, answer);
        TestApp t;
        Form3* f = openDialog(t);
        f->show();
        f->Text1->setText(QStringLiteral("edited"));
        auto* up = f->UpDown1->findChild<QToolButton*>(QStringLiteral("up"));
        QVERIFY(up);
        t.fake.boxes.expect(answer);
        // Runs while the question counts as open. qWait keeps the event loop going, so a repeat
        // timer that was still active would step again here.
        t.fake.boxes.whileOpen = [] { QTest::qWait(600); }; // several repeat intervals
        // The press is never followed by a release, as when the question takes the mouse away from
        // the arrow.
        QTest::mousePress(up, Qt::LeftButton);
        QTRY_COMPARE(t.fake.boxes.shown.size(), 1); // the first repeat asks
        QTest::qWait(600);                          // the button is still held, as it seems
        QCOMPARE(t.fake.boxes.shown.size(), 1);
        // Exactly one step from 1. A repeat that got through would also have raised a second
        // question.
        QCOMPARE(f->UpDown1->value(), 2);
        QCOMPARE(f->Text5->text(), QStringLiteral("2"));
        // Nothing was stored for this button before, so after No the key is still absent and reads
        // as an empty string.
        QCOMPARE(t.get("Page1", "AppName1"),
                 answer == mb::kIdYes ? QStringLiteral("edited") : QString());
    }

    void applyKeepsChangedSoTheQuestionComesAgain() {
        TestApp t;
        Form3* f = openDialog(t);
        f->Text1->setText(QStringLiteral("edited"));
        f->Command6->click();
        QCOMPARE(f->Changed, 1);
        t.fake.boxes.expect(mb::kIdYes);
        // Setting the value from the program takes the same path as an arrow: it asks first, then
        // loads the other button.
        f->setUpDown1Value(5);
        QCOMPARE(t.fake.boxes.shown.size(), 1);
        QCOMPARE(f->Text5->text(), QStringLiteral("5"));
    }

    // No wrap-around: the arrows stop at 1 and at 40.
    void upDownStopsAtItsEnds_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("expected");
        QTest::newRow("40 up") << 40 << true << 40;
        QTest::newRow("1 down") << 1 << false << 1;
        QTest::newRow("39 up") << 39 << true << 40;
        // The setter clamps too: 99 becomes 40 and the step up stays there, just as -3 becomes 1
        // before the step down.
        QTest::newRow("set beyond") << 99 << true << 40;
        QTest::newRow("set below") << -3 << false << 1;
    }
    void upDownStopsAtItsEnds() {
        QFETCH(int, start);
        QFETCH(bool, up);
        QFETCH(int, expected);
        TestApp t;
        Form3* f = openDialog(t);
        f->setUpDown1Value(start);
        up ? f->UpDown1->stepUp() : f->UpDown1->stepDown();
        QCOMPARE(f->upDown1Value(), expected);
        QCOMPARE(f->Text5->text(), QString::number(expected));
    }

    void tipOpeningOfTheSelectedButtonReloadsWithoutAsking() {
        TestApp t;
        storeButton(t, 1, 12, QStringLiteral("twelve"));
        Form3* f = openDialog(t);
        f->setUpDown1Value(12);
        // The edit is made after button 12 was loaded. Made earlier, it would have raised the
        // question on the move from 1 to 12.
        f->Text1->setText(QStringLiteral("edited"));
        // What the tip's change button does for the button already selected.
        f->setUpDown1Value(12);
        f->Text5->setText(QString::number(f->upDown1Value()));
        // Setting 12 again is no change of button, so it neither asks nor reloads. Ctxt is what
        // brings the stored name back and drops the edit.
        f->Ctxt();
        QCOMPARE(f->Text1->text(), QStringLiteral("twelve"));
        QCOMPARE(f->Changed, 0);
    }

    void browseFillsThePathAndCancelKeepsIt() {
        TestApp t;
        storeButton(t, 1, 1, QStringLiteral("n"), QStringLiteral("/old/path"));
        Form3* f = openDialog(t);
        // An empty optional stands for a file dialog that was cancelled: the path must stay and
        // the flag must not be set.
        t.fake.dialogs.files.enqueue(std::nullopt);
        f->Command2->click();
        QCOMPARE(f->Text2->text(), QStringLiteral("/old/path"));
        QCOMPARE(f->Changed, 0);
        // The filter is pairs of a label and a pattern, all separated by bars; here there are two
        // pairs.
        QCOMPARE(t.fake.dialogs.filters.value(0),
                 QStringLiteral("実行ファイル(*.exe)|*.exe|すべてのファイル(*.*)|*.*"));
        t.fake.dialogs.files.enqueue(QStringLiteral("/usr/bin/env"));
        f->Command2->click();
        QCOMPARE(f->Text2->text(), QStringLiteral("/usr/bin/env"));
        QCOMPARE(f->Changed, 1);
    }

    // The editor keeps what it loaded on the old page; Apply writes it under the new one.
    void pageChangeKeepsTheFieldsForTheNewPage() {
        TestApp t;
        storeButton(t, 1, 1, QStringLiteral("from page 1"));
        storeButton(t, 4, 1, QStringLiteral("page 4's own"));
        Form3* f = openDialog(t);
        f->Text2->setText(QStringLiteral("/edited"));
        // Command2 is the switcher's OK. The lambda must be waiting before the click below, which
        // opens the switcher from inside the editor.
        whenModal<Form5>([](Form5* s) {
            s->FSB1->setValue(4);
            s->Command2->click();
        });
        f->Command1->click();
        QCOMPARE(t.app().CurPage, std::int16_t(4));
        QCOMPARE(f->Text4->text(), QStringLiteral("4"));
        // Page 4 has a name of its own in the store, and it must not be loaded over the fields.
        QCOMPARE(f->Text1->text(), QStringLiteral("from page 1"));
        QCOMPARE(f->Changed, 1);
        f->Command6->click();
        QCOMPARE(t.get("Page4", "AppName1"), QStringLiteral("from page 1"));
        QCOMPARE(t.get("Page4", "AppPath1"), QStringLiteral("/edited"));
        // The edited path went to page 4 alone; page 1 keeps the empty path it was given at the
        // start.
        QCOMPARE(t.get("Page1", "AppPath1"), QString());
    }

    void closeBoxAndEscapeSaveNothing() {
        TestApp t;
        Form3* f = openDialog(t);
        // The object may outlive close for a while, so a pointer that Qt clears on destruction is
        // needed to see it go.
        QPointer<Form3> guard(f);
        f->Text1->setText(QStringLiteral("edited"));
        QTest::keyClick(f, Qt::Key_Escape);
        QVERIFY(f->isVisible());
        f->close();
        QVERIFY(t.fake.boxes.shown.isEmpty());
        QCOMPARE(t.get("Page1", "AppName1", "missing"), QStringLiteral("missing"));
        // The application forgets the dialog as soon as it is closed, and the deletion itself is
        // waited for separately below.
        QVERIFY(!t.app().existingForm3());
        QTRY_VERIFY(guard.isNull());
    }

    // The settings button while the dialog is open without modality brings that one forward.
    void modalOpeningBringsTheOpenDialogForward() {
        TestApp t;
        Form3* f = openDialog(t);
        f->Text1->setText(QStringLiteral("kept"));
        // Opening the dialog may have recorded window calls already; clearing them lets the count
        // below cover ShowSettingsModal alone.
        t.fake.windows.calls.clear();
        t.app().ShowSettingsModal();
        QCOMPARE(t.app().existingForm3(), f);
        // The call came back with no lambda to close anything: it used the open dialog as it was
        // and started no modal loop.
        QVERIFY(!f->isModal());
        QCOMPARE(f->Text1->text(), QStringLiteral("kept"));
        QCOMPARE(t.fake.windows.calls.size(), 1);
        QCOMPARE(t.fake.windows.calls[0].window.data(), f);
        QCOMPARE(t.fake.windows.stacking().constLast(), f);
    }

    void modalOpeningCreatesAFreshDialog() {
        TestApp t;
        t.app().form1();
        t.app().CurPage = 3;
        whenModal<Form3>([](Form3* f) {
            QCOMPARE(f->Text4->text(), QStringLiteral("3"));
            // The modal call returns when the dialog is closed, so without this click the test
            // would hang in ShowSettingsModal.
            f->Command3->click();
        });
        t.app().ShowSettingsModal();
        QVERIFY(!t.app().existingForm3());
    }
};

QTEST_MAIN(SettingsEditorTest)
#include "test_settings_editor.moc"
