// The tip window over the bar's launch buttons: when it is shown and closed as the mouse moves,
// what it shows, and what its buttons do.
#include "bar/elided_label.h"
#include "bar/launcher_bar.h"
#include "bar/tip_text.h"
#include "bar/tip_window.h"
#include "dialogs/settings_dialog.h"
#include "tests/support/test_support.h"
#include "ui/colour_button.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

using namespace kb;

namespace {

// Delivers at once the deletions that deleteLater has queued, for all objects since the receiver
// is null. The tests call it between closing a tip and asking existingTip(), because no event loop
// runs in between to do it.
void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Sends the move straight to the widget and returns once it is handled, so a check can follow on
// the next line. No button is held, which makes it a hover and not a drag. It leaves
// t.fake.cursor.pos alone; a test that checks where the tip stands must set that itself.
void moveOver(QWidget* widget, QPoint at) {
    QMouseEvent ev(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &ev);
}

// Counts over the whole recorded list, so the result grows through a test and drops only if the
// calls are cleared. An equal count before and after a step means that the step showed nothing.
int shows(const FakeWindowSystem& ws) {
    int n = 0;
    for (const auto& c : ws.calls)
        n += c.op == QLatin1String("showNoActivate");
    return n;
}

} // namespace

// Apart from tipTextFormats, each test makes its own TestApp, once per data row, so the recorded
// calls it counts begin with that row.
class TestTipWindow : public QObject {
    Q_OBJECT
private slots:
    void hoverPaths_data();
    void hoverPaths();
    void tipTextFormats_data();
    void tipTextFormats();
    void showTipFillsPlacesAndShowsWithoutActivation();
    void runButtonOpensTheFullPathAndCloses();
    void overlongValuesShownInPart_data();
    void overlongValuesShownInPart();
    void changeButtonOpensTheEditorOnThatButton_data();
    void changeButtonOpensTheEditorOnThatButton();
    void clickOnLaunchButtonOwnsShellWithHiddenTip();
    void modalWindowClosesTheTip();
};

void TestTipWindow::hoverPaths_data() {
    // Steps: bN = the mouse moves over launch button N, bg = over the bar's background,
    // x = the tip's close button. Button 0 is "Alpha", 1 has a path but no name, 2 is "Gamma".
    // After each step: the name the open tip shows ('-' for none) and the shows so far.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("expected");
    QTest::newRow("shown once per entry") << "b0 b0 b0"
                                          << "A1 A1 A1";
    // The first move over button 0 is show 1. Button 1 has no name and leaves that tip standing,
    // yet coming back to button 0 counts as a new entry and gives show 2, although the tip was
    // never closed.
    QTest::newRow("unnamed button keeps the tip, back shows again") << "b0 b1 b1 b0"
                                                                    << "A1 A1 A1 A2";
    // The count stays at 1 while the tip is closed; re-entry raises it to 2, and the second move
    // over the same button adds nothing.
    QTest::newRow("background closes, re-entry shows") << "b0 bg b0 b0"
                                                       << "A1 -1 A2 A2";
    QTest::newRow("another button replaces the tip") << "b0 b2 b0"
                                                     << "A1 G2 A3";
    // After the close button, further moves over button 0 must not bring the tip back. Only
    // leaving for the background and entering again does, so the second show comes at the last
    // step.
    QTest::newRow("closed by its button stays closed on that button") << "b0 x b0 b0 bg b0"
                                                                      << "A1 -1 -1 -1 -1 A2";
    // Unlike the row above, a different button shows its tip directly, with no step over the
    // background between.
    QTest::newRow("closed, then another button") << "b2 x b0"
                                                 << "G1 -1 A2";
    QTest::newRow("path without name shows nothing") << "b1 b1 bg"
                                                     << "-0 -0 -0";
}

void TestTipWindow::hoverPaths() {
    QFETCH(QString, steps);
    QFETCH(QString, expected);
    TestApp t;
    // Stored keys count from 1 and Mainbtn from 0: AppName1 belongs to Mainbtn[0]. Entry 2 gets
    // only a path and entry 3 only a name, which gives the unnamed button and "Gamma".
    t.set("Page1", "AppName1", "Alpha");
    t.set("Page1", "AppPath1", "/nonexistent/alpha");
    t.set("Page1", "AppPath2", "/nonexistent/beta");
    t.set("Page1", "AppName3", "Gamma");
    Form1* bar = t.app().form1();
    const QStringList stepList = steps.split(' ');
    const QStringList want = expected.split(' ');
    // Both lists are indexed by the same step number below, so a row with unequal lengths must
    // stop here.
    QCOMPARE(stepList.size(), want.size());
    int shownBefore = 0;
    for (int s = 0; s < stepList.size(); ++s) {
        const QString& step = stepList[s];
        // The pointer differs at every step, so a tip shown again has to be placed anew. At step 2
        // it is at (220, 302), and a tip shown then must stand at (217, 303).
        t.fake.cursor.pos = QPoint(200 + 10 * s, 300 + s);
        // The x step uses the open tip without a null check, so a row may have it only after a
        // step that leaves a tip open.
        if (step == QLatin1String("bg"))
            moveOver(bar, QPoint(1, 19));
        else if (step == QLatin1String("x"))
            t.app().existingTip()->Command1->click();
        else
            moveOver(bar->Mainbtn[step.mid(1).toInt()], QPoint(3, 3));
        // A tip closed in this step must be gone before existingTip() is read; a hidden one that
        // still exists counts as none as well.
        flushDeletes();
        const QString at = QStringLiteral("step %1 (%2)").arg(s).arg(step);
        frmTTP* tip = t.app().existingTip();
        const QChar shownName =
            tip && tip->isVisible() ? tip->Label1->fullText().at(0) : QChar('-');
        // The first character of the expectation is the name's initial and the rest is the number
        // of shows: "A2" is Alpha after two shows, and "-1" is no tip after one show, not minus
        // one.
        QVERIFY2(shownName == want[s].at(0), qPrintable(at));
        QVERIFY2(shows(t.fake.windows) == want[s].mid(1).toInt(), qPrintable(at));
        // A tip shown at this step stands just below and left of this step's pointer.
        if (shows(t.fake.windows) > shownBefore)
            QVERIFY2(tip->pos() == t.fake.cursor.pos + QPoint(-3, 1), qPrintable(at));
        shownBefore = shows(t.fake.windows);
    }
}

void TestTipWindow::tipTextFormats_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDateTime>("time"); // invalid: the path names nothing
    QTest::addColumn<QString>("expected");
    const QString comment = QStringLiteral("一行目\r\n二行目");
    QTest::newRow("japanese date and long time")
        << "ja_JP" << QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))
        << QStringLiteral("最終更新日:2024/03/05 14時07分09秒\r\n") + comment;
    QTest::newRow("english: no time zone in the long time")
        << "en_US" << QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))
        << QStringLiteral("最終更新日:3/5/24 2:07:09 PM\r\n") + comment;
    // A time of exactly 0:00:00 drops the time part, and the next row shows that one second more
    // brings it back.
    QTest::newRow("midnight leaves the date alone")
        << "ja_JP" << QDateTime(QDate(2023, 12, 31), QTime(0, 0, 0))
        << QStringLiteral("最終更新日:2023/12/31\r\n") + comment;
    QTest::newRow("a second past midnight is a time")
        << "ja_JP" << QDateTime(QDate(2023, 12, 31), QTime(0, 0, 1))
        << QStringLiteral("最終更新日:2023/12/31 0時00分01秒\r\n") + comment;
    QTest::newRow("missing path: the label alone")
        << "ja_JP" << QDateTime() << QStringLiteral("最終更新日:\r\n") + comment;
}

void TestTipWindow::tipTextFormats() {
    QFETCH(QString, locale);
    QFETCH(QDateTime, time);
    QFETCH(QString, expected);
    // An invalid time in a row becomes an empty optional; passed on as it is, it would count as a
    // time that is present.
    std::optional<QDateTime> when;
    if (time.isValid()) when = time;
    // The locale is given explicitly, so the expected texts do not depend on the settings of the
    // machine running the test.
    QCOMPARE(tipText(when, QStringLiteral("一行目\r\n二行目"), QLocale(locale)), expected);
}

void TestTipWindow::showTipFillsPlacesAndShowsWithoutActivation() {
    TestApp t;
    // A real file with a known time, a missing path and an address: only the file has a date.
    QString file = t.dir.filePath("item.txt");
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        // The time can only be set on an open file. The content is written and closed first, so
        // that no later write moves the modification time again.
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.setFileTime(QDateTime(QDate(2022, 6, 1), QTime(9, 30, 15)),
                              QFileDevice::FileModificationTime));
    }
    t.fake.cursor.pos = QPoint(1270, 795); // near the corner: nothing pulls it back on screen
    t.app().ShowTip(QStringLiteral("<b>name</b>"), file,
                    QStringLiteral("c1\r\nc2\r\nc3\r\nc4\r\nc5\r\nc6"));
    frmTTP* tip = t.app().existingTip();
    QVERIFY(tip && tip->isVisible());
    QCOMPARE(tip->pos(), QPoint(1267, 796));
    // Being the last recorded call, the show is followed by no other window call that could raise
    // or activate the tip.
    QCOMPARE(t.fake.windows.calls.last().op, QStringLiteral("showNoActivate"));
    QCOMPARE(t.fake.windows.calls.last().window.data(), tip);
    QCOMPARE(t.fake.windows.roles.value(tip), QStringLiteral("frmTTP"));
    QVERIFY(!(tip->windowFlags() & Qt::WindowStaysOnTopHint));
    // The format is checked as well as the text, because a label that took the name for rich text
    // would return the same text() while drawing it bold.
    QCOMPARE(tip->Label1->textFormat(), Qt::PlainText);
    QCOMPARE(tip->Label1->text(), QStringLiteral("<b>name</b>"));
    // The file's own time, in the user's formats (their details: tipTextFormats), and the
    // comment's lines below it.
    QCOMPARE(tip->Text1->toPlainText(),
             tipText(QDateTime(QDate(2022, 6, 1), QTime(9, 30, 15)), {}).chopped(2) +
                 QStringLiteral("\nc1\nc2\nc3\nc4\nc5\nc6"));
    QVERIFY(tip->Text1->isReadOnly());
    QCOMPARE(tip->Text1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(tip->Picture1->pixmap().isNull()); // a document has no icon of its own

    // Refilled for an address with an icon answer: the icon shows, the date is left out.
    t.fake.files.icons["https://example.org/"] = QImage(32, 32, QImage::Format_ARGB32);
    t.app().ShowTip(QStringLiteral("web"), QStringLiteral("https://example.org/"),
                    QStringLiteral("c"));
    // The same window is filled again rather than a second one made.
    QCOMPARE(t.app().existingTip(), tip);
    QCOMPARE(tip->Text1->toPlainText(), QStringLiteral("最終更新日:\nc"));
    QCOMPARE(tip->Picture1->pixmap().size(), QSize(32, 32));

    // With name, path and comment all empty, the call closes the tip instead of filling it.
    t.app().ShowTip({}, {}, {});
    flushDeletes();
    QVERIFY(!t.app().existingTip());
}

void TestTipWindow::runButtonOpensTheFullPathAndCloses() {
    TestApp t;
    const QString path = QStringLiteral("/very/long/folder/name/that/does/not/fit/in/the/label/"
                                        "at/all/because/it/goes/on/and/on/program-at-the-end.sh");
    t.app().ShowTip(QStringLiteral("long"), path, {});
    frmTTP* tip = t.app().existingTip();
    const QString shown = tip->Label2->text();
    // U+2026 is the ellipsis; the label holds a shortened text, so the path given to the shell
    // below cannot have come from it.
    QVERIFY2(shown != path && shown.contains(QChar(0x2026)), qPrintable(shown));
    QVERIFY(shown.startsWith("/very") && shown.endsWith("end.sh")); // cut in the middle
    QVERIFY(tip->Command3->isDefault());
    tip->Command3->click();
    QCOMPARE(t.fake.shell.calls.size(), 1);
    QCOMPARE(t.fake.shell.calls[0].file, path);
    QCOMPARE(t.fake.shell.calls[0].verb, QStringLiteral("open"));
    // The tip is compared before flushDeletes, after which this plain pointer may no longer be
    // used.
    QCOMPARE(t.fake.shell.calls[0].owner.data(), tip);
    flushDeletes();
    QVERIFY(!t.app().existingTip());
}

// A stored comment of a megabyte without a break froze the tip for minutes: the box lays out
// only a part of it, with an ellipsis where the rest was left out, while Run still opens the
// whole path.
void TestTipWindow::overlongValuesShownInPart_data() {
    QTest::addColumn<QString>("comment");
    // The length in characters of the longest line the box may show, counted after splitting at
    // LF.
    QTest::addColumn<int>("longestShown");
    QTest::newRow("one unbroken word") << QString(20000, QLatin1Char('w')) << 4097;
    QTest::newRow("an unbroken line among short ones")
        << QStringLiteral("first\r\n") + QString(20000, QLatin1Char('w')) +
               QStringLiteral("\r\nlast")
        << 4097;
    QString lines;
    // Each turn adds 23 characters, so the loop stops at 4348 lines and 100004 characters. No line
    // is long by itself, so here it is the total that has to be cut, and the longest line shown
    // keeps its 21 characters.
    while (lines.size() < 100000)
        lines += QStringLiteral("a short line of words\r\n");
    QTest::newRow("many short lines") << lines << 21;
}

void TestTipWindow::overlongValuesShownInPart() {
    QFETCH(QString, comment);
    QFETCH(int, longestShown);
    TestApp t;
    const QString path = QStringLiteral("/") + QString(50000, QLatin1Char('p'));
    t.app().ShowTip(QString(50000, QLatin1Char('n')), path, comment);
    frmTTP* tip = t.app().existingTip();
    const QString shown = tip->Text1->toPlainText();
    QVERIFY2(shown.size() < 70000, qPrintable(QString::number(shown.size())));
    int longest = 0;
    for (const QString& line : shown.split(QLatin1Char('\n')))
        longest = qMax(longest, int(line.size()));
    QCOMPARE(longest, longestShown);
    QVERIFY(shown.contains(QChar(0x2026)));
    const QString firstLine = comment.section(QStringLiteral("\r\n"), 0, 0);
    QVERIFY(shown.section(QLatin1Char('\n'), 1, 1).startsWith(firstLine.left(4000)));
    QVERIFY(tip->Label1->text().size() < 2000 && tip->Label2->text().size() < 2000);
    tip->Command3->click();
    QCOMPARE(t.fake.shell.calls.size(), 1);
    QCOMPARE(t.fake.shell.calls[0].file, path);
    flushDeletes();
}

void TestTipWindow::changeButtonOpensTheEditorOnThatButton_data() {
    QTest::addColumn<bool>("pending");
    QTest::newRow("no edits pending") << false;
    QTest::newRow("edits pending on another button") << true;
}

void TestTipWindow::changeButtonOpensTheEditorOnThatButton() {
    QFETCH(bool, pending);
    TestApp t;
    t.set("Page1", "AppName7", "Seven");
    t.set("Page1", "AppPath7", "/nonexistent/seven");
    Form1* bar = t.app().form1();
    Form3* settings = nullptr;
    if (pending) {
        // The dialog is opened beforehand and marked as changed, so that the tip's button meets
        // unsaved edits.
        settings = t.app().form3();
        settings->show();
        settings->Changed = 1;
    }
    moveOver(bar->Mainbtn[6], QPoint(3, 3));
    frmTTP* tip = t.app().existingTip();
    QVERIFY(tip && tip->isVisible());
    QCOMPARE(t.app().TipIndex, std::int16_t(6));
    // The answer must be set up before the click, since the question is asked while the click is
    // being handled.
    if (pending) t.fake.boxes.expect(mb::kIdNo);
    tip->Command2->click();
    flushDeletes();
    QVERIFY(!t.app().existingTip());
    // Read again because without pending edits the dialog did not exist until the click.
    settings = t.app().existingForm3();
    QVERIFY(settings && settings->isVisible());
    QVERIFY(!settings->isModal()); // the bar stays usable
    QCOMPARE(bar->TipShown, std::int16_t(1));
    // The checks below need the button editor's fields; without them the row is skipped here,
    // after the checks that hold for any build.
    if (!settings->findChild<QLineEdit*>(QStringLiteral("Text1")))
        QSKIP("the settings dialog's button editor is not in this build");
    // The editor counts buttons from 1, so TipIndex 6 appears as 7.
    QCOMPARE(settings->upDown1Value(), 7);
    QCOMPARE(settings->Text5->text(), QStringLiteral("7"));
    // Also 0 after pending edits: answering No drops them, and loading button 7 does not itself
    // count as a change.
    QCOMPARE(settings->Changed, 0);
    QCOMPARE(settings->findChild<QLineEdit*>(QStringLiteral("Text1"))->text(),
             QStringLiteral("Seven"));
    QCOMPARE(t.fake.boxes.shown.size(), pending ? 1 : 0);
    if (pending) {
        QCOMPARE(t.fake.boxes.shown[0].text, QStringLiteral("変更された部分を保存しますか？"));
        QCOMPARE(t.fake.boxes.shown[0].flags, 0x24u);
    }
}

// No mouse move comes first, so no tip has been shown; the click alone must make the window, keep
// it hidden and give it to the shell as owner.
void TestTipWindow::clickOnLaunchButtonOwnsShellWithHiddenTip() {
    TestApp t;
    t.set("Page1", "AppPath4", "/nonexistent/four");
    Form1* bar = t.app().form1();
    bar->Mainbtn[3]->click();
    QCOMPARE(t.fake.shell.calls.size(), 1);
    frmTTP* tip = t.app().existingTip();
    QVERIFY(tip && !tip->isVisible());
    QCOMPARE(t.fake.shell.calls[0].owner.data(), tip);
}

QTEST_MAIN(TestTipWindow)
// A question that holds the program's windows (the exit question, a drop's, the skin's
// information) is never covered by a tip left standing.
void TestTipWindow::modalWindowClosesTheTip() {
    TestApp t;
    t.set("Page1", "AppName7", "Seven");
    t.set("Page1", "AppPath7", "/nonexistent/seven");
    Form1* bar = t.app().form1();
    moveOver(bar->Mainbtn[6], QPoint(3, 3));
    // The tip may be deleted while the question runs its event loop; the QPointer then turns null,
    // which the wait below takes as closed.
    QPointer<frmTTP> tip = t.app().existingTip();
    QVERIFY(tip && tip->isVisible());
    QDialog question(bar);
    bool closedWhileAsked = false;
    // A zero timer fires only once exec() runs its event loop, so the wait starts with the
    // question already open.
    QTimer::singleShot(0, &question, [&] {
        // Waits up to five seconds for the tip to be hidden or deleted. The question is rejected
        // either way, as exec() would otherwise never return and the test would hang instead of
        // failing.
        closedWhileAsked = QTest::qWaitFor([&] { return !tip || !tip->isVisible(); }, 5000);
        question.reject();
    });
    question.exec();
    QVERIFY(closedWhileAsked);
}

#include "test_tip_window.moc"
