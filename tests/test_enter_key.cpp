// Enter in every window of the program: the push button that has the keyboard is pressed;
// with the keyboard anywhere else, the window's default button, or nothing where there is none.
#include "bar/tip_window.h"
#include "dialogs/about_box.h"
#include "dialogs/colour_picker.h"
#include "dialogs/page_switcher.h"
#include "dialogs/settings_dialog.h"
#include "tests/support/test_support.h"

#include <QPointer>
#include <QPushButton>

using namespace kb;

// Each row opens one window in a new TestApp, puts the focus on a named control, sends it one
// Enter key and compares the buttons that were pressed with the expected one. Windows and controls
// are picked by the names in the table, so renaming a control breaks its rows.
class TestEnterKey : public QObject {
    Q_OBJECT
private slots:
    void enterPressesTheFocusedButtonElseTheDefault_data();
    void enterPressesTheFocusedButtonElseTheDefault();
};

void TestEnterKey::enterPressesTheFocusedButtonElseTheDefault_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("pressed"); // empty: no button
    // Qt reports the main Return key and the keypad's Enter as two different keys, so the rows use
    // both.
    const int ret = Qt::Key_Return, enter = Qt::Key_Enter;
    QTest::newRow("tip, on close") << "frmTTP"
                                   << "Command1" << ret << "Command1";
    QTest::newRow("tip, on change") << "frmTTP"
                                    << "Command2" << enter << "Command2";
    // The comment box is no push button, so the press goes to the window's default, Command3.
    QTest::newRow("tip, on the comment") << "frmTTP"
                                         << "Text1" << ret << "Command3";
    QTest::newRow("page switcher, on cancel") << "Form5"
                                              << "Command1" << ret << "Command1";
    QTest::newRow("page switcher, on the scroll bar") << "Form5"
                                                      << "FSB1" << ret << "Command2";
    QTest::newRow("page switcher, on OK") << "Form5"
                                          << "Command2" << enter << "Command2";
    QTest::newRow("settings, on cancel") << "Form3"
                                         << "Command3" << ret << "Command3";
    QTest::newRow("settings, on the help button") << "Form3"
                                                  << "Command7" << enter << "Command7";
    // This window has no default button, so Enter in the name box must press nothing.
    QTest::newRow("settings, on the name box") << "Form3"
                                               << "Text1" << ret << "";
    QTest::newRow("colour picker, on cancel") << "Form4"
                                              << "Command2" << ret << "Command2";
    QTest::newRow("about box, on OK") << "Form6"
                                      << "Command1" << ret << "Command1";
}

void TestEnterKey::enterPressesTheFocusedButtonElseTheDefault() {
    QFETCH(QString, window);
    QFETCH(QString, focused);
    QFETCH(int, key);
    QFETCH(QString, pressed);
    TestApp t;
    t.set("Page1", "AppName1", "Alpha");
    QWidget* w = nullptr;
    if (window == "frmTTP") {
        // The tip is not returned by the call that shows it and has to be fetched afterwards.
        t.app().ShowTip("Alpha", t.dir.path(), {});
        w = t.app().existingTip();
    } else if (window == "Form3") {
        w = t.app().form3();
    } else if (window == "Form4") {
        w = t.app().form4();
    } else if (window == "Form5") {
        w = t.app().form5();
    } else {
        w = t.app().form6();
    }
    QVERIFY(w);
    // The pressed button may close and delete its window, as on the cancel and OK rows. The
    // guarded pointer becomes null then, where w would dangle.
    QPointer<QWidget> alive(w);
    w->show();
    auto* control = w->findChild<QWidget*>(focused);
    QVERIFY(control);
    control->setFocus(Qt::TabFocusReason);
    // Asks the window for its own focus widget, which does not depend on the window being the
    // active one on the desktop.
    QCOMPARE(w->focusWidget(), control);
    QStringList seen;
    // All push buttons are watched, so a second or wrong press shows up too. The pressed signal
    // comes before clicked, so the name is noted before a click handler can close the window.
    for (QPushButton* b : w->findChildren<QPushButton*>())
        connect(b, &QPushButton::pressed, this, [&seen, b] { seen << b->objectName(); });
    // A real keypad Enter arrives with the keypad modifier, so the simulated one carries it too.
    const auto mods = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(control, Qt::Key(key), mods);
    // Whole lists are compared: exactly one press, or none where the row names no button.
    QCOMPARE(seen, pressed.isEmpty() ? QStringList() : QStringList{pressed});
    if (alive) alive->close();
}

QTEST_MAIN(TestEnterKey)
#include "test_enter_key.moc"
