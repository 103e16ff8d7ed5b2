/*
 * Drives the bar's popup menu against the fake platform and checks what each entry leaves behind
 * in the store, the message boxes, the tray, the help viewer and the shell. An entry is found by
 * its object name and triggered directly, so the handler has finished when the next line checks
 * the fakes. Answers to message boxes are queued before the trigger, because the box is asked for
 * inside it. Each test builds its own TestApp, so no store values or windows carry over from one
 * to the next.
 */
#include "app/startup_window.h"
#include "bar/launcher_bar.h"
#include "dialogs/help_window.h"
#include "tests/support/test_support.h"

#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>

using kb::Help;
using kb::Tray;

class BarMenuTest : public QObject {
    Q_OBJECT

    static QAction* item(kb::Form1* bar, const char* name) {
        // Gives null when no action has that object name, and the callers use the result
        // unchecked, so renaming an action in the bar means changing the names here too.
        return bar->Mn_ppmenu->findChild<QAction*>(QLatin1String(name));
    }

private slots:
    void entries() {
        TestApp t;
        const QList<QAction*> actions = t.app().form1()->Mn_ppmenu->actions();
        QStringList seen;
        for (QAction* a : actions) {
            // Separators become "-", so one list comparison covers the texts, their access keys,
            // the grouping and the order.
            seen << (a->isSeparator() ? QStringLiteral("-") : a->text());
            QVERIFY(a->isEnabled());
            QVERIFY(!a->isChecked());
        }
        QCOMPARE(seen, (QStringList{"表示(&S)", "設定(&E)", "-", "バージョン情報(&A)", "ヘルプ(&H)",
                                    "-", "終了(&X)"}));
        QCOMPARE(t.app().form1()->Mn_ppmenu->defaultAction(), nullptr);
    }

    void exitNoWritesNothing() {
        TestApp t;
        kb::Form1* bar = t.app().form1();
        t.fake.boxes.expect(kb::mb::kIdNo);
        item(bar, "Mn_exit")->trigger();
        QCOMPARE(t.fake.boxes.shown.size(), 1);
        QCOMPARE(t.fake.boxes.shown[0].text, QStringLiteral("Kestrelbar を終了しますか？"));
        QCOMPARE(t.fake.boxes.shown[0].flags, 0x24u);
        QCOMPARE(t.fake.boxes.shown[0].caption, QStringLiteral("Kestrel"));
        QCOMPARE(t.ended, 0);
        // The store's folder is new for this test, so the file could exist only if something had
        // been written.
        QVERIFY(!QFile::exists(t.store.location()));
    }

    void exitYes_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        // Twips are 15 to the pixel here: 120 * 15 = 1800 and 40 * 15 = 600.
        QTest::newRow("on screen") << QPoint(120, 40) << 7 << "1800"
                                   << "600";
        // Positions left of or above the screen keep their sign: -20 * 15 = -300 and -3 * 15 =
        // -45.
        QTest::newRow("past the top-left edge") << QPoint(-20, -3) << 1 << "-300"
                                                << "-45";
        // The page is stored as it stands, without being limited to 20; 300 still fits the 16 bits
        // of CurPage.
        QTest::newRow("a page beyond 20") << QPoint(0, 0) << 300 << "0"
                                          << "0";
    }

    // Yes writes the bar's edges in twips and the page, removes the icon and ends at once.
    void exitYes() {
        QFETCH(QPoint, at);
        QFETCH(int, page);
        QFETCH(QString, x);
        QFETCH(QString, y);
        TestApp t;
        kb::Form2* startup = t.app().form2();
        startup->Timer1_Timer();
        kb::Form1* bar = t.app().form1();
        bar->move(at);
        t.app().CurPage = static_cast<std::int16_t>(page);
        // Becomes true only if EndProgram runs while the icon is already gone, so it checks the
        // order of the two steps as well as the removal.
        bool endedWithIconGone = false;
        // Replaces the handler that TestApp installed, so it has to count the end itself. Reading
        // DefPage in here shows that the page was stored before the end was asked for, not merely
        // by the time the trigger returned.
        t.module->EndProgram = [&] {
            ++t.ended;
            endedWithIconGone = !t.fake.tray.iconPresent;
            // Nothing may be written after the end.
            QCOMPARE(t.get("Settings", "DefPage"), QString::number(page));
        };
        t.fake.boxes.expect(kb::mb::kIdYes);
        item(bar, "Mn_exit")->trigger();
        QCOMPARE(t.ended, 1);
        QVERIFY(endedWithIconGone);
        QCOMPARE(t.fake.tray.calls.last().message, Tray::kDelete);
        QCOMPARE(t.get("Settings", "窓X"), x);
        QCOMPARE(t.get("Settings", "窓Y"), y);
        QCOMPARE(t.get("Settings", "DefPage"), QString::number(page));
        // The bar's window stays as it was: no close handler ran.
        QVERIFY(t.app().existingForm1());
        QVERIFY(t.app().existingForm2());
    }

    // The desktop's viewer where it can show the help; the program's own window where it
    // cannot, at once or when the viewer reports failure later; a box only when the document
    // itself is missing.
    void help_data() {
        QTest::addColumn<Help::Result>("result");
        QTest::addColumn<bool>("failsLater");
        QTest::addColumn<QString>("document");
        QTest::addColumn<bool>("box");
        QTest::addColumn<bool>("window");
        // QFINDTESTDATA gives an empty string when it finds no file, and the rows that expect the
        // program's own window would then fail.
        const QString page = QFINDTESTDATA("../docs/help/index.html");
        QTest::newRow("opened") << Help::Result::Opened << false << page << false << false;
        QTest::newRow("missing") << Help::Result::Missing << false << QString() << true << false;
        QTest::newRow("no viewer") << Help::Result::NoViewer << false << page << false << true;
        QTest::newRow("the viewer fails later")
            << Help::Result::Opened << true << page << false << true;
        // The viewer's answer alone would lead to the own window; the empty document path turns
        // that into the box.
        QTest::newRow("no viewer, and the document gone since")
            << Help::Result::NoViewer << false << QString() << true << false;
    }

    void help() {
        QFETCH(Help::Result, result);
        QFETCH(bool, failsLater);
        QFETCH(QString, document);
        QFETCH(bool, box);
        QFETCH(bool, window);
        TestApp t;
        t.fake.help.result = result;
        t.fake.help.documentPath = document;
        if (box) t.fake.boxes.expect(kb::mb::kIdOk);
        item(t.app().form1(), "mn_help")->trigger();
        QCOMPARE(t.fake.help.calls.size(), 1);
        QCOMPARE(t.fake.help.calls[0].file, QString());
        QCOMPARE(t.fake.help.calls[0].command, 11u);
        QCOMPARE(t.fake.help.calls[0].data, 0u);
        // The viewer first reports success, so no own window may exist yet; it appears only once
        // the failure is reported.
        if (failsLater) {
            QVERIFY(!t.app().existingHelpWindow());
            t.fake.help.viewerFailed();
        }
        QCOMPARE(t.fake.boxes.shown.size(), box ? 1 : 0);
        if (box) {
            QCOMPARE(t.fake.boxes.shown[0].caption, QStringLiteral("Kestrel"));
            QVERIFY(t.fake.boxes.shown[0].text.startsWith(
                QStringLiteral("ヘルプ ファイルが見つかりません。")));
        }
        kb::HelpWindow* own = t.app().existingHelpWindow();
        QCOMPARE(own != nullptr, window);
        // The remaining checks concern the own window, so rows that end with the viewer or the box
        // stop here.
        if (!window) return;
        QVERIFY(own->isVisible());
        QCOMPARE(own->windowTitle(), QStringLiteral("Kestrelbar ヘルプ"));
        QCOMPARE(own->Browser->source(), QUrl::fromLocalFile(document));
        // This title comes from the HTML itself, so it shows that the page was really loaded and
        // not just named as the source.
        QCOMPARE(own->Browser->documentTitle(), QStringLiteral("Kestrelbar ヘルプ"));
        // A second ヘルプ brings the same window forward.
        item(t.app().form1(), "mn_help")->trigger();
        // The second request is again reported as opened, so the viewer has to fail once more
        // before the own window is called on.
        if (failsLater) t.fake.help.viewerFailed();
        QCOMPARE(t.app().existingHelpWindow(), own);
    }

    // The help's own links move within the page; any other address goes to the shell.
    void ownHelpFollowsLinks() {
        TestApp t;
        QTemporaryDir dir;
        const QString page = dir.filePath("index.html");
        QFile f(page);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<html><body><a href=\"#far\">a</a><p style=\"margin-top: 4000px\" "
                "id=\"far\">far</p><a href=\"https://example.org/x\">b</a></body></html>");
        // Closing flushes the text to disk before the window reads the page.
        f.close();
        t.app().ShowHelpWindow(page);
        kb::HelpWindow* own = t.app().existingHelpWindow();
        QVERIFY(own);
        QUrl far = QUrl::fromLocalFile(page);
        far.setFragment(QStringLiteral("far"));
        // Emitting the signal stands in for a click, so the link need not be located on screen.
        // The bare fragment has to be resolved against the page: "#far" becomes the page's file
        // address with that fragment.
        emit own->Browser->anchorClicked(QUrl(QStringLiteral("#far")));
        QCOMPARE(own->Browser->source(), far);
        QVERIFY(own->BackButton->isEnabled());
        emit own->Browser->anchorClicked(QUrl(QStringLiteral("https://example.org/x")));
        QCOMPARE(t.fake.shell.calls.size(), 1);
        QCOMPARE(t.fake.shell.calls[0].file, QStringLiteral("https://example.org/x"));
        // The outside address went to the shell, so the browser must still be at the fragment.
        QCOMPARE(own->Browser->source(), far);
    }

    void showRaisesTheBar() {
        TestApp t;
        kb::Form1* bar = t.app().form1();
        item(bar, "Mn_show")->trigger();
        QVERIFY(bar->isVisible());
        QCOMPARE(t.fake.windows.stacking().last(), bar);
        // Nothing is stored for FormTopMost here, so the bar comes to the front without joining
        // the always-on-top layer.
        QVERIFY(!t.fake.windows.isTopMost(bar));
    }

    // From the bar only the left button chooses; from the icon the right one does too.
    void rightButtonChoosesOnlyFromTheIcon_data() {
        QTest::addColumn<bool>("fromIcon");
        QTest::newRow("from the bar") << false;
        QTest::newRow("from the icon") << true;
    }
    void rightButtonChoosesOnlyFromTheIcon() {
        QFETCH(bool, fromIcon);
        TestApp t;
        kb::Form1* bar = t.app().form1();
        QMenu* menu = bar->Mn_ppmenu;
        int shown = 0;
        connect(item(bar, "Mn_show"), &QAction::triggered, this, [&] { ++shown; });
        bar->popupMenu(QPoint(50, 50), fromIcon);
        // The entry's geometry and the mouse events below need the menu to be on screen.
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        const QPoint on = menu->actionGeometry(item(bar, "Mn_show")).center();
        QTest::mouseMove(menu, on);
        // A second move to a slightly different point gives the menu real pointer movement over
        // the entry.
        QTest::mouseMove(menu, on + QPoint(1, 0));
        menu->setActiveAction(item(bar, "Mn_show"));
        QTest::mouseClick(menu, Qt::RightButton, {}, on + QPoint(1, 0));
        QCOMPARE(shown, fromIcon ? 1 : 0);
        // The ignored right click must leave the menu open. The left click at the same point then
        // chooses the entry, which proves that the right click did not simply miss it.
        if (!fromIcon) {
            QVERIFY(menu->isVisible());
            QTest::mouseClick(menu, Qt::LeftButton, {}, on + QPoint(1, 0));
            QCOMPARE(shown, 1);
        }
    }
};

// The test class is declared in this .cpp file, so the code moc generates for it is included
// below, after the class.
QTEST_MAIN(BarMenuTest)
#include "test_bar_menu.moc"
