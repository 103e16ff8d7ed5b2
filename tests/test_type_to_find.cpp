// Type to find on the bar: typed text turns to the page of the first button whose name holds
// it and opens its tip; the keys that step, run, take back and end the search; what is left as
// it was when nothing matches; and kana through the input method.
#include "bar/elided_label.h"
#include "bar/launcher_bar.h"
#include "bar/search_line.h"
#include "bar/tip_window.h"
#include "platform/message_boxes.h"
#include "tests/support/test_support.h"
#include "ui/colour_button.h"

#include <QAccessible>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTimer>

using namespace kb;

class TestTypeToFind : public QObject {
    Q_OBJECT
    std::unique_ptr<TestApp> t;
    Form1* bar() { return t->app().form1(); }
    Form1* broughtUp() { return broughtUpBar(*t); }
    QWidget* focused() { return bar()->focusWidget(); }
    void type(const QString& text) { QTest::keyClicks(focused(), text); }
    frmTTP* openTip() {
        frmTTP* tip = t->app().existingTip();
        return tip && tip->isVisible() && !tip->isClosing() ? tip : nullptr;
    }
    // Page and button number (1 to 40) the keyboard is on.
    QString at() {
        for (int i = 0; i < Form1::kButtons; ++i)
            if (focused() == bar()->Mainbtn[i])
                return QStringLiteral("%1.%2").arg(t->app().CurPage).arg(i + 1);
        return QStringLiteral("elsewhere");
    }
    bool lineShown() { return bar()->searchLine() && bar()->searchLine()->isVisible(); }

private slots:
    void init() {
        t = std::make_unique<TestApp>();
        StoreAction action(t->store);
        t->set("Page1", "AppName3", "Paint");
        t->set("Page1", "AppPath3", "/usr/bin/paint");
        t->set("Page1", "AppName10", "Spa");
        t->set("Page2", "AppName4", "Pad");
        t->set("Page2", "AppPath4", "/usr/bin/pad");
        t->set("Page2", "Comment4", "notes");
        t->set("Page2", "BtnColor4", "255");
        t->set("Page5", "AppName1", "ｴﾃﾞｨﾀ");
        t->set("Page5", "AppPath1", "/usr/bin/editor");
    }
    void cleanup() { t.reset(); }

    void typingTurnsToTheMatchAndShowsItsTip() {
        Form1* b = broughtUp();
        type("pad");
        // The page switcher's turn: CurPage, the colours, the names read out.
        QCOMPARE(at(), "2.4");
        QCOMPARE(b->Mainbtn[3]->backColor(), 0x0000FFu);
        QCOMPARE(QAccessible::queryAccessibleInterface(focused())->text(QAccessible::Name),
                 "4: Pad");
        QVERIFY(b->focusMarksShown());
        // The tip as the menu key shows it: below the button, whatever the pointer does.
        frmTTP* tip = openTip();
        QVERIFY(tip);
        QCOMPARE(t->app().TipIndex, 3);
        QCOMPARE(tip->Label1->fullText(), "Pad");
        QCOMPARE(tip->pos(), b->Mainbtn[3]->mapToGlobal(QPoint(0, b->Mainbtn[3]->height() + 1)));
        QVERIFY(lineShown());
        QCOMPARE(b->searchLine()->typed(), "pad");
        QVERIFY(b->searchLine()->found());
        // Nothing ran, and Exit stores the page the search turned to.
        QVERIFY(t->fake.shell.calls.isEmpty());
        t->fake.boxes.expect(mb::kIdYes);
        b->Mn_exit_Click();
        QCOMPARE(t->get("Settings", "DefPage"), "2");
    }

    // Matches of "pa": Paint 1.3 and Pad 2.4 start with it, Spa 1.10 only holds it.
    void keysDuringASearch_data() {
        QTest::addColumn<QStringList>("keys"); // text, or one of the key names below
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("typed"); // the text left, empty when the search ended
        QTest::newRow("first match") << QStringList{"pa"} << "1.3"
                                     << "pa";
        QTest::newRow("F3 next") << QStringList{"pa", "F3"} << "2.4"
                                 << "pa";
        QTest::newRow("Ctrl+G next, past prefixes to contains")
            << QStringList{"pa", "Ctrl+G", "Ctrl+G"} << "1.10"
            << "pa";
        QTest::newRow("F3 wraps") << QStringList{"pa", "F3", "F3", "F3"} << "1.3"
                                  << "pa";
        QTest::newRow("Shift+F3 back, wrapping") << QStringList{"pa", "Shift+F3"} << "1.10"
                                                 << "pa";
        QTest::newRow("Ctrl+Shift+G back") << QStringList{"pa", "F3", "Ctrl+Shift+G"} << "1.3"
                                           << "pa";
        QTest::newRow("typing refines") << QStringList{"pa", "d"} << "2.4"
                                        << "pad";
        QTest::newRow("Backspace takes back") << QStringList{"pad", "Backspace"} << "1.3"
                                              << "pa";
        QTest::newRow("Backspace to nothing ends it, nothing moves")
            << QStringList{"s", "Backspace"} << "1.10"
            << "";
        QTest::newRow("Right walks on and ends it") << QStringList{"pa", "Right"} << "1.4"
                                                    << "";
        QTest::newRow("no match moves nothing") << QStringList{"pa", "z"} << "1.3"
                                                << "paz";
        QTest::newRow("plain R C H type on with the tip open") << QStringList{"pa", "r"} << "1.3"
                                                               << "par";
    }
    void keysDuringASearch() {
        QFETCH(QStringList, keys);
        QFETCH(QString, where);
        QFETCH(QString, typed);
        Form1* b = broughtUp();
        for (const QString& k : keys) {
            if (k == "F3")
                QTest::keyClick(focused(), Qt::Key_F3);
            else if (k == "Shift+F3")
                QTest::keyClick(focused(), Qt::Key_F3, Qt::ShiftModifier);
            else if (k == "Ctrl+G")
                QTest::keyClick(focused(), Qt::Key_G, Qt::ControlModifier);
            else if (k == "Ctrl+Shift+G")
                QTest::keyClick(focused(), Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
            else if (k == "Backspace")
                QTest::keyClick(focused(), Qt::Key_Backspace);
            else if (k == "Right")
                QTest::keyClick(focused(), Qt::Key_Right);
            else
                type(k);
        }
        QCOMPARE(at(), where);
        QCOMPARE(b->searchText(), typed);
        QCOMPARE(lineShown(), !typed.isEmpty());
        if (!typed.isEmpty()) QCOMPARE(b->searchLine()->found(), typed != "paz" && typed != "par");
        QVERIFY(t->fake.shell.calls.isEmpty());
    }

    // Enter runs the match as a click does; with a text that finds nothing it runs nothing,
    // not even the button an earlier text found.
    void enterRunsTheMatch() {
        Form1* b = broughtUp();
        type("pax");
        QTest::keyClick(focused(), Qt::Key_Return);
        QVERIFY(t->fake.shell.calls.isEmpty());
        QTest::keyClick(focused(), Qt::Key_Backspace);
        QTest::keyClick(focused(), Qt::Key_Return);
        QCOMPARE(t->fake.shell.calls.size(), 1);
        QCOMPARE(t->fake.shell.calls[0].file, "/usr/bin/paint");
        QVERIFY(!lineShown());
        QVERIFY(b->searchText().isEmpty());
        QTRY_VERIFY(!openTip());
    }

    // Alt takes the tip's access keys while a search is open.
    void altRunsFromTheTipDuringASearch() {
        broughtUp();
        type("pad");
        QTest::keyClick(focused(), Qt::Key_R, Qt::AltModifier);
        QCOMPARE(t->fake.shell.calls.size(), 1);
        QCOMPARE(t->fake.shell.calls[0].file, "/usr/bin/pad");
    }

    void escapeEndsTheSearchAndHandsTheKeyboardBack() {
        Form1* b = broughtUp();
        type("spa");
        QTest::keyClick(focused(), Qt::Key_Escape);
        QVERIFY(b->searchText().isEmpty());
        QVERIFY(!lineShown());
        QTRY_VERIFY(!openTip());
        QCOMPARE(t->fake.focus.activated, QList<FocusOwner::Handle>{42});
    }

    // After the pause the next letters start anew from the button found; F3 still steps on
    // through the last text's matches.
    void thePauseEndsTheText() {
        Form1* b = broughtUp();
        QTimer* pause = b->searchPause();
        QSignalSpy paused(pause, &QTimer::timeout);
        // The keys go in well inside the pause, which is then cut short: a pause of a
        // millisecond from the start could end the text between two keys on a loaded machine.
        pause->setInterval(60000);
        type("pad");
        pause->setInterval(1); // restarts it
        QVERIFY(paused.wait());
        QVERIFY(b->searchText().isEmpty());
        QVERIFY(!lineShown());
        QVERIFY(openTip()); // the tip stays with its button
        pause->setInterval(60000);
        type("s");
        QCOMPARE(b->searchText(), "s");
        QCOMPARE(at(), "1.10"); // from 2.4 onwards, wrapping round
        pause->setInterval(1);
        QVERIFY(paused.wait());
        QTest::keyClick(focused(), Qt::Key_F3);
        QCOMPARE(at(), "1.10"); // the only match of "s"
        QCOMPARE(b->searchText(), "s");
    }

    // Outside a search the menu key's tip keeps its plain access keys; other letters search.
    void theMenuKeysTipKeepsItsLetters() {
        Form1* b = broughtUp();
        b->Mainbtn[2]->setFocus();
        QTest::keyClick(focused(), Qt::Key_Menu);
        QVERIFY(openTip());
        QTest::keyClick(focused(), Qt::Key_R);
        QCOMPARE(t->fake.shell.calls.size(), 1);
        b->Mainbtn[2]->setFocus();
        QTest::keyClick(focused(), Qt::Key_Menu);
        type("sp");
        QCOMPARE(at(), "1.10");
        QCOMPARE(t->fake.shell.calls.size(), 1);
    }

    // Kana come as the input method's commit, or as a key's text (an X client or Wine typing
    // them); what it is composing shows in the line and moves nothing.
    void kanaFindTheirName_data() {
        QTest::addColumn<bool>("inputMethod");
        QTest::newRow("input method") << true;
        QTest::newRow("key text") << false;
    }
    void kanaFindTheirName() {
        QFETCH(bool, inputMethod);
        Form1* b = broughtUp();
        QInputMethodQueryEvent query(Qt::ImEnabled);
        QApplication::sendEvent(focused(), &query);
        QVERIFY(query.value(Qt::ImEnabled).toBool());
        if (inputMethod) {
            QInputMethodEvent composing(QStringLiteral("えでぃ"), {});
            QApplication::sendEvent(focused(), &composing);
            QCOMPARE(at(), "1.1");
            QVERIFY(lineShown());
            QVERIFY(!b->searchPause()->isActive());
            QInputMethodEvent commit;
            commit.setCommitString(QStringLiteral("エディ"));
            QApplication::sendEvent(focused(), &commit);
        } else {
            for (const QChar c : QStringLiteral("エディ")) {
                QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(focused(), &key);
            }
        }
        QCOMPARE(at(), "5.1");
        QCOMPARE(b->searchText(), "エディ");
        QVERIFY(b->searchPause()->isActive());
        QVERIFY(openTip());
    }

    // While the menu key's tip is open the input method leaves the letters to it.
    void noInputMethodUnderTheMenuKeysTip() {
        Form1* b = broughtUp();
        b->Mainbtn[2]->setFocus();
        QTest::keyClick(focused(), Qt::Key_Menu);
        QInputMethodQueryEvent query(Qt::ImEnabled);
        QApplication::sendEvent(focused(), &query);
        QVERIFY(!query.value(Qt::ImEnabled).toBool());
    }
};

QTEST_MAIN(TestTypeToFind)
#include "test_type_to_find.moc"
