// The bar: its layout, its creation steps from the store, Retag, launching, dragging, the
// picture buttons and where the menu pops up.
#include "bar/launcher_bar.h"
#include "bar/tip_window.h"
#include "base/colours.h"
#include "tests/support/test_support.h"
#include "ui/colour_button.h"
#include "ui/picture_box.h"
#include "ui/system_colours.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTimer>

using namespace kb;

namespace {

// Each call makes a pixmap with a cacheKey of its own, by which the picture tests tell pictures
// apart even when they look alike.
QPixmap filled(int w, int h, Qt::GlobalColor colour) {
    QPixmap p(w, h);
    p.fill(colour);
    return p;
}

// Closes every pop-up menu and modal window that opens while it lives, noting where each
// appeared, so that a test never blocks in a menu's or a dialog's event loop.
class PopupCloser {
public:
    // The timer also fires inside the nested event loop of a menu or modal dialog, and that is how
    // the closer gets control while the code under test waits there. The callback holds this, so
    // the object must stay where it was created.
    PopupCloser() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QWidget* w = QApplication::activePopupWidget()) {
                // The position is noted before closing, while the pop-up is still where it was
                // opened. For a top-level window pos() is in screen coordinates, which the menu
                // test compares with.
                popups.append(w->pos());
                w->close();
            }
            if (QWidget* w = QApplication::activeModalWidget()) {
                modals.append(w->objectName());
                w->close();
            }
        });
        timer_.start();
    }
    QList<QPoint> popups;
    QStringList modals;

private:
    // Declared after the lists and therefore destroyed before them, so the callback cannot append
    // to a list that is gone.
    QTimer timer_;
};

} // namespace

// Each test works on a TestApp of its own. What the bar reads at its creation, such as the start
// page, the position and the first colours, has to be stored before the first call of bar(); later
// changes to the colours need Retag().
class TestLauncherBar : public QObject {
    Q_OBJECT
    std::unique_ptr<TestApp> t;
    // The first call creates the bar from the store; later calls give the same one.
    Form1* bar() { return t->app().form1(); }

private slots:
    // Qt Test runs init and cleanup around each data row as well, so no stored value, recorded
    // call or window passes from one row to the next.
    void init() { t = std::make_unique<TestApp>(); }
    void cleanup() { t.reset(); }

    void layout() {
        // The stored positions are in twips; with 15 to a pixel, 1500 twips are 100 pixels in the
        // position test.
        QCOMPARE(t->app().TwipsPerPixelX(), 15);
        Form1* b = bar();
        QVERIFY(!b->isVisible()); // created hidden
        QCOMPARE(b->size(), QSize(400, 20));
        QVERIFY(b->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(t->fake.windows.roles.value(b), QStringLiteral("Form1"));
        // The buttons are 9 wide but only 8 apart, so neighbours share a column: the first covers
        // x 24 to 32 and the second starts at 32.
        for (int i = 0; i < Form1::kButtons; ++i)
            QCOMPARE(b->Mainbtn[i]->geometry(), QRect(24 + 8 * i, 4, 9, 13));
        // The last button starts at 24 + 8 * 39 = 336. QRect::right() is the last column inside,
        // hence 344 and not 345.
        QCOMPARE(b->Mainbtn[39]->geometry().right(), 344);
        QCOMPARE(b->Pgchbtn->geometry(), QRect(348, 4, 9, 13));
        // Colours are numbers with red in the lowest byte and blue in the third, so this is red.
        QCOMPARE(b->Pgchbtn->backColor(), 0x000000FFu);
        QCOMPARE(b->Pgchbtn->toolTip(), QString::fromUtf8("ページの切り替え"));
        QCOMPARE(b->Picture1->pos(), QPoint(360, 4));
        QCOMPARE(b->Picture1->toolTip(), QString::fromUtf8("設定メニューを開きます"));
        QCOMPARE(b->Picture2->pos(), QPoint(4, 4));
        QCOMPARE(b->Picture2->toolTip(), QString::fromUtf8("終了"));
        QVERIFY(b->Mainbtn[0]->toolTip().isEmpty());
        // In the shared column the button on the right takes the mouse.
        QCOMPARE(b->childAt(32, 10), b->Mainbtn[1]);
    }

    void backgroundIsWhiteWithPictureUnscaled() {
        Form1* b = bar();
        // The picture covers x 0 to 99 and y 0 to 2, so (99, 2) is its last pixel, and (150, 1)
        // and (50, 3) lie just outside its width and its height.
        b->setBackgroundPicture(filled(100, 3, Qt::blue));
        // Above the buttons (which start at y = 4) and right of them.
        QImage shot = b->grab().toImage();
        QCOMPARE(shot.pixelColor(50, 0), QColor(Qt::blue));
        QCOMPARE(shot.pixelColor(99, 2), QColor(Qt::blue));
        QCOMPARE(shot.pixelColor(150, 1), QColor(Qt::white)); // beyond the picture: not tiled
        QCOMPARE(shot.pixelColor(50, 3), QColor(Qt::white));  // nor stretched
        QCOMPARE(shot.pixelColor(396, 10), QColor(Qt::white));
    }

    // A skin without button pictures leaves plain buttons, not the background showing through.
    void buttonsWithoutPicturesShowTheButtonFace() {
        Form1* b = bar();
        b->setBackgroundPicture(filled(400, 20, Qt::blue));
        const QColor face = toQColor(kButtonFace);
        // Guards the test itself: with a blue button face the checks below could not tell the face
        // from the background showing through.
        QVERIFY(face != QColor(Qt::blue));
        QImage shot = b->grab().toImage();
        QCOMPARE(shot.pixelColor(365, 8), face); // the settings button
        QCOMPARE(shot.pixelColor(8, 8), face);   // the menu button
        QCOMPARE(shot.pixelColor(2, 2), QColor(Qt::blue));
        // Once a picture is set it is drawn in place of the face: placed at (4, 4), it covers the
        // pixel at (8, 8).
        b->Picture2->setPicture(filled(14, 14, Qt::green));
        QCOMPARE(b->grab().toImage().pixelColor(8, 8), QColor(Qt::green));
    }

    void defPage_data() {
        QTest::addColumn<QString>("stored"); // "<missing>": no key
        QTest::addColumn<int>("page");
        QTest::newRow("missing") << "<missing>" << 1;
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("not a number") << "two" << 1;
        QTest::newRow("zero") << "0" << 1;
        QTest::newRow("3") << "3" << 3;
        // Halves go to the even neighbour: 2.5 becomes 2 while 3.5 becomes 4. Plain rounding up
        // would give 3 for the first.
        QTest::newRow("2.5 to even") << "2.5" << 2;
        QTest::newRow("3.5 to even") << "3.5" << 4;
        // Only zero is replaced by page 1; other whole numbers that fit, too large or negative,
        // reach CurPage unchanged.
        QTest::newRow("beyond 20 kept") << "25" << 25;
        QTest::newRow("negative kept") << "-3" << -3;
        // Leading spaces are skipped and reading stops at the first character that does not belong
        // to the number.
        QTest::newRow("leading number") << " 7 pages" << 7;
        // CurPage has 16 bits. A number that does not fit falls back to page 1 and is neither cut
        // off nor held at 32767.
        QTest::newRow("beyond 16 bits gives 1") << "99999" << 1;
        QTest::newRow("16-bit top") << "32767" << 32767;
    }
    void defPage() {
        QFETCH(QString, stored);
        QFETCH(int, page);
        if (stored != "<missing>") t->set("Settings", "DefPage", stored);
        bar();
        // QCOMPARE wants the same type on both sides, and CurPage is a std::int16_t.
        QCOMPARE(int(t->app().CurPage), page);
    }

    void position_data() {
        QTest::addColumn<QString>("x"); // "<missing>": no key
        QTest::addColumn<QString>("y");
        QTest::addColumn<QPoint>("pos");
        QTest::newRow("missing") << "<missing>"
                                 << "<missing>" << QPoint(0, 0);
        QTest::newRow("twips") << "1500"
                               << "300" << QPoint(100, 20);
        QTest::newRow("negative") << "-300"
                                  << "-15" << QPoint(-20, -1);
        QTest::newRow("off every screen kept") << "300000"
                                               << "150000" << QPoint(20000, 10000);
        // The result is rounded, not cut off: 22 / 15 is about 1.47 and gives 1, and 8 / 15 is
        // about 0.53 and gives 1 too.
        QTest::newRow("fraction of a pixel") << "22"
                                             << "8" << QPoint(1, 1);
        // Exponent notation is read as a number: 15000 twips are 1000 pixels.
        QTest::newRow("single text") << "1.5E+04"
                                     << "0" << QPoint(1000, 0);
        QTest::newRow("not a number") << "left"
                                      << "" << QPoint(0, 0);
        // Values too large for an int are held at a million pixels either way, since converting
        // such a double to int is undefined in C++.
        QTest::newRow("beyond any screen") << "1E300"
                                           << "-1E300" << QPoint(1000000, -1000000);
    }
    void position() {
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(QPoint, pos);
        if (x != "<missing>") t->set("Settings", QString::fromUtf8("窓X"), x);
        if (y != "<missing>") t->set("Settings", QString::fromUtf8("窓Y"), y);
        QCOMPARE(bar()->pos(), pos);
        QCOMPARE(bar()->size(), QSize(400, 20)); // the size stays
    }

    void retagColours_data() {
        QTest::addColumn<QString>("stored"); // "<missing>": no key
        QTest::addColumn<quint32>("colour");
        // A missing key and an empty value differ: without the key the button keeps the button
        // face, while a stored empty text counts as 0, which is black.
        QTest::newRow("missing") << "<missing>" << kButtonFace;
        QTest::newRow("-1") << "-1" << kButtonFace;
        QTest::newRow("empty is black") << "" << 0u;
        QTest::newRow("not a number is black") << "abc" << 0u;
        QTest::newRow("red") << "255" << 0xFFu;
        QTest::newRow("blue") << "16711680" << 0xFF0000u;
        // As 32 bits this is 0x8000000F. The high bit marks a system colour, and the number must
        // be kept as it is and not turned into a fixed RGB value here.
        QTest::newRow("button face written") << "-2147483633" << kButtonFace;
        QTest::newRow("system colour") << "-2147483624" << 0x80000018u;
        // A half goes to the even neighbour, so 254.5 becomes 254, which is 0xFE.
        QTest::newRow("rounded") << "254.5" << 0xFEu;
        QTest::newRow("hex") << "&H10000" << 0x10000u;
        // Hex text of up to four digits is a signed 16-bit number: FF00 is -256, and widening it
        // to 32 bits fills the upper half with ones. The five digits of the row above are read as
        // 32 bits and stay positive.
        QTest::newRow("hex 16-bit word") << "&HFF00" << 0xFFFFFF00u;
        // 4294967296 is 2 to the power of 32, one more than 32 bits can hold. Such a number gives
        // the button face, unlike text that is no number, which gives black.
        QTest::newRow("beyond 32 bits") << "4294967296" << kButtonFace;
        QTest::newRow("huge") << "1E30" << kButtonFace;
    }
    void retagColours() {
        QFETCH(QString, stored);
        QFETCH(quint32, colour);
        // Key names count from 1 and Mainbtn from 0, so BtnColor7 belongs to Mainbtn[6]. The
        // checks on both neighbours would catch a shift by one.
        if (stored != "<missing>") t->set("Page1", "BtnColor7", stored);
        Form1* b = bar();
        QCOMPARE(b->Mainbtn[6]->backColor(), colour);
        QCOMPARE(b->Mainbtn[5]->backColor(), kButtonFace);
        QCOMPARE(b->Mainbtn[7]->backColor(), kButtonFace);
    }

    void retagReadsTheCurrentPage() {
        t->set("Page1", "BtnColor1", "255");
        t->set("Page2", "BtnColor1", "65280");
        // The last button gets an explicit 0, which has to come out as black and not as "nothing
        // stored".
        t->set("Page2", "BtnColor40", "0");
        t->set("Page2", "BtnColor01", "16711680"); // no leading zeros in key names
        Form1* b = bar();
        QCOMPARE(b->Mainbtn[0]->backColor(), 0xFFu);
        // Retag takes its page from CurPage, so the page is set first.
        t->app().CurPage = 2;
        b->Retag();
        QCOMPARE(b->Mainbtn[0]->backColor(), 0xFF00u);
        QCOMPARE(b->Mainbtn[39]->backColor(), 0u);
        t->app().CurPage = 3; // nothing stored: all button face
        // Retag has to set buttons without a stored colour as well: the green and the black left
        // over from page 2 must go back to the button face.
        b->Retag();
        for (ColourButton* button : b->Mainbtn)
            QCOMPARE(button->backColor(), kButtonFace);
    }

    void click_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("opens");
        QTest::newRow("name and path") << "Editor"
                                       << "/usr/bin/editor" << true;
        // The path alone decides whether a click starts something; the name is not needed.
        QTest::newRow("path without name") << ""
                                           << "/tmp/notes.txt" << true;
        QTest::newRow("name without path") << "Nothing"
                                           << "" << false;
        QTest::newRow("unconfigured") << ""
                                      << "" << false;
        // Spaces, quotes and shell characters have to reach the shell call unchanged, with no
        // trimming, quoting or expansion on the way.
        QTest::newRow("odd path as is") << ""
                                        << " -x '$(y)'; z " << true;
    }
    void click() {
        QFETCH(QString, name);
        QFETCH(QString, path);
        QFETCH(bool, opens);
        t->set("Page2", "AppName5", name);
        t->set("Page2", "AppPath5", path);
        // A decoy: a click that used page 1 instead of the stored start page would open this path.
        t->set("Page1", "AppPath5", "/page/one");
        t->set("Settings", "DefPage", "2");
        Form1* b = bar();
        b->show();
        // The click below goes through the native window, so that window has to be on screen
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(b));
        // The program's current directory at the moment of the click, whatever it is.
        QTemporaryDir cwd;
        const QString before = QDir::currentPath();
        QDir::setCurrent(cwd.path());
        // Sent to the window and not to the button, so that Qt finds the button by position, as it
        // does for a real mouse.
        QTest::mouseClick(b->windowHandle(), Qt::LeftButton, {},
                          b->Mainbtn[4]->geometry().center());
        // Restored before the first check, because a failing check returns at once and would leave
        // later tests in a deleted folder.
        QDir::setCurrent(before);
        if (!opens) {
            QVERIFY(t->fake.shell.calls.isEmpty());
            // Checked for the unnamed button only: with a name, the pointer over the button may
            // already have created the tip.
            if (name.isEmpty()) QVERIFY(!t->app().existingTip());
            return;
        }
        QCOMPARE(t->fake.shell.calls.size(), 1);
        const FakeShell::Call& call = t->fake.shell.calls.first();
        QCOMPARE(call.file, path);
        QCOMPARE(call.verb, QStringLiteral("open"));
        // Both sides are made canonical, since the temporary folder may be reached through a
        // symbolic link.
        QCOMPARE(QDir(call.directory).canonicalPath(), QDir(cwd.path()).canonicalPath());
        // The tip window owns what the shell shows; it is created for that, hidden.
        QVERIFY(t->app().existingTip());
        QCOMPARE(call.owner.data(), static_cast<QWidget*>(t->app().existingTip()));
        // Only hovering a named button shows the tip; the click itself never does.
        if (name.isEmpty()) QVERIFY(!t->app().existingTip()->isVisible());
    }

    void pressStartsDragOnlyOnBackgroundWithLeft_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("drags");
        // x = 20 lies in the gap between the menu button's picture, which ends at 17, and the
        // first launch button at 24.
        QTest::newRow("background left") << QPoint(20, 10) << int(Qt::LeftButton) << true;
        // The last pixel of the 400 x 20 bar still counts as background.
        QTest::newRow("background edge left") << QPoint(399, 19) << int(Qt::LeftButton) << true;
        QTest::newRow("background right") << QPoint(20, 10) << int(Qt::RightButton) << false;
        QTest::newRow("background middle") << QPoint(20, 10) << int(Qt::MiddleButton) << false;
        QTest::newRow("launch button") << QPoint(28, 10) << int(Qt::LeftButton) << false;
        QTest::newRow("page button") << QPoint(352, 10) << int(Qt::LeftButton) << false;
        QTest::newRow("settings button") << QPoint(370, 10) << int(Qt::LeftButton) << false;
        QTest::newRow("menu button") << QPoint(10, 10) << int(Qt::LeftButton) << false;
    }
    void pressStartsDragOnlyOnBackgroundWithLeft() {
        QFETCH(QPoint, at);
        QFETCH(int, button);
        QFETCH(bool, drags);
        Form1* b = bar();
        // The boxes take their size from their pictures, and the points in the table rely on it:
        // 14 wide from x = 4 and 32 wide from x = 360. The pictures also go into the Image fields,
        // because a release puts those back.
        b->Image3 = filled(14, 14, Qt::green);
        b->Picture2->setPicture(b->Image3);
        b->Image1 = filled(32, 14, Qt::green);
        b->Picture1->setPicture(b->Image1);
        b->show();
        QVERIFY(QTest::qWaitForWindowExposed(b));
        // Releasing over a picture button may open a menu or a window, which would otherwise stop
        // the test.
        PopupCloser closer;
        QTest::mousePress(b->windowHandle(), Qt::MouseButton(button), {}, at);
        // The fake window system records the request to move the window, so a drag shows up as
        // exactly one such call for the bar and no real move is needed.
        int moves = 0;
        for (const FakeWindowSystem::Call& c : t->fake.windows.calls)
            if (c.op == "startSystemMove" && c.window == b) ++moves;
        QCOMPARE(moves, drags ? 1 : 0);
        QTest::mouseRelease(b->windowHandle(), Qt::MouseButton(button), {}, at);
        QVERIFY(t->fake.shell.calls.isEmpty());
    }

    // Left press shows the pressed picture, release the released one; a release outside runs
    // no command, other buttons change nothing.
    void pictureButtons_data() {
        QTest::addColumn<bool>("settings"); // else the menu button
        QTest::newRow("settings button") << true;
        QTest::newRow("menu button") << false;
    }
    void pictureButtons() {
        QFETCH(bool, settings);
        Form1* b = bar();
        b->Image1 = filled(32, 14, Qt::green);
        b->Image2 = filled(32, 14, Qt::darkGreen);
        b->Image3 = filled(14, 14, Qt::cyan);
        b->Image4 = filled(14, 14, Qt::darkCyan);
        PictureBox* box = settings ? b->Picture1 : b->Picture2;
        const QPixmap& up = settings ? b->Image1 : b->Image3;
        const QPixmap& down = settings ? b->Image2 : b->Image4;
        box->setPicture(up);
        b->show();
        QVERIFY(QTest::qWaitForWindowExposed(b));
        const QPoint inside = box->geometry().center();
        // In the bar's coordinates; the point lies among the launch buttons, well away from both
        // picture boxes.
        const QPoint outside(200, 10);
        // Copies of a pixmap share its cache key, so equal keys mean that the box holds this very
        // picture, without comparing pixels.
        auto shows = [&](const QPixmap& p) { return box->picture().cacheKey() == p.cacheKey(); };

        PopupCloser closer;
        QTest::mousePress(b->windowHandle(), Qt::RightButton, {}, inside);
        QVERIFY(shows(up));
        QTest::mouseRelease(b->windowHandle(), Qt::RightButton, {}, inside);
        QVERIFY(shows(up));

        QTest::mousePress(b->windowHandle(), Qt::LeftButton, {}, inside);
        QVERIFY(shows(down));
        // The release goes to the box that took the press, wherever the pointer is.
        QTest::mouseRelease(box, Qt::LeftButton, {}, box->mapFrom(b, outside));
        QVERIFY(shows(up));
        // Time for several rounds of the closer's 5 ms timer, so that a menu or window opened with
        // a delay is noted before the lists are checked.
        QTest::qWait(30);
        QVERIFY(closer.popups.isEmpty());
        QVERIFY(closer.modals.isEmpty());
        QVERIFY(!t->app().existingForm3());
    }

    // A close request from the window manager must not destroy the bar, its pictures or its page.
    void closeRequestKeepsTheBar() {
        // The stored page differs from the page set below: a bar created anew would start on 3
        // again, so finding 7 at the end shows that nothing was rebuilt.
        t->set("Settings", "DefPage", "3");
        Form1* b = bar();
        b->setBackgroundPicture(filled(400, 20, Qt::green));
        b->show();
        QVERIFY(QTest::qWaitForWindowExposed(b));
        t->app().CurPage = 7;
        // close() returns false when the widget ignores the close event.
        QVERIFY(!b->close());
        // Carries out pending deleteLater() calls now, so a bar marked for deletion would be gone
        // before the checks that follow.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(t->app().form1(), b);
        QVERIFY(b->isVisible());
        QVERIFY(!b->backgroundPicture().isNull());
        QCOMPARE(t->app().CurPage, std::int16_t(7));
    }

    void menuPopsUpBelowTheMenuButton_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QPoint>("point");
        // The point is the button's corner (4, 4) moved down by the picture's height: 4 + 14 = 18,
        // and 20 and 14 for the other two rows.
        QTest::newRow("built-in size") << QSize(14, 14) << QPoint(4, 18);
        QTest::newRow("taller") << QSize(14, 16) << QPoint(4, 20);
        QTest::newRow("smaller") << QSize(10, 10) << QPoint(4, 14);
    }
    void menuPopsUpBelowTheMenuButton() {
        QFETCH(QSize, picture);
        QFETCH(QPoint, point);
        Form1* b = bar();
        b->Image3 = filled(picture.width(), picture.height(), Qt::cyan);
        b->Image4 = filled(picture.width(), picture.height(), Qt::darkCyan);
        b->Picture2->setPicture(b->Image3);
        QCOMPARE(b->menuPoint(), point);
        // Away from the screen's origin, so that a menu opened at the bar's own coordinates could
        // not pass: (4, 18) in the bar is (104, 68) on the screen.
        b->move(100, 50);
        b->show();
        QVERIFY(QTest::qWaitForWindowExposed(b));
        PopupCloser closer;
        // (6, 6) is inside the smallest picture as well, which reaches from 4 to 13.
        QTest::mouseClick(b->windowHandle(), Qt::LeftButton, {}, QPoint(6, 6));
        // The menu opens without blocking the bar.
        QTRY_COMPARE(closer.popups.size(), 1);
        QCOMPARE(closer.popups.first(), b->mapToGlobal(point));
        // The released picture is back before the menu opens.
        QCOMPARE(b->Picture2->picture().cacheKey(), b->Image3.cacheKey());
    }
};

// Creates the application object before the tests run; widgets and pixmaps cannot be made without
// one.
QTEST_MAIN(TestLauncherBar)
#include "test_launcher_bar.moc"
