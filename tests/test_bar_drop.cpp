// Files, folders, desktop entries and addresses dropped on the bar: which drags it takes,
// what it stores, when it asks first, and that the bar follows at once.
#include "bar/elided_label.h"
#include "bar/launcher_bar.h"
#include "bar/tip_window.h"
#include "platform/message_boxes.h"
#include "tests/support/test_support.h"
#include "ui/colour_button.h"
#include "ui/picture_box.h"
#include "ui/shown_text.h"

#include <QDir>
#include <QMimeData>
#include <QUrl>

using namespace kb;

namespace {

// The caller owns the result. It has no parent, so callers put it in a unique_ptr that must
// outlive the events using it, which hold only a bare pointer.
QMimeData* uriList(const QList<QUrl>& urls) {
    auto* mime = new QMimeData;
    mime->setUrls(urls);
    return mime;
}

// A drag's data as another program hands it over, byte for byte; a QMimeData of this process
// would decode text/uri-list on setData and hide bytes that are not UTF-8.
class ForeignUriList : public QMimeData {
public:
    // The bytes are kept exactly as passed, so a lone \xe9 is still a single byte when the bar
    // asks for the data.
    explicit ForeignUriList(QByteArray bytes) : bytes_(std::move(bytes)) {}
    // setData is never called here, so the base class would report no formats; this override and
    // the next announce the one that retrieveData can answer.
    QStringList formats() const override { return {QStringLiteral("text/uri-list")}; }
    bool hasFormat(const QString& type) const override { return formats().contains(type); }

protected:
    // The wanted type is ignored: the answer is the raw QByteArray, and QMimeData's own accessors
    // turn it into addresses. Any other format yields an invalid QVariant, meaning no data.
    QVariant retrieveData(const QString& type, QMetaType) const override {
        return hasFormat(type) ? QVariant(bytes_) : QVariant();
    }

private:
    QByteArray bytes_;
};

} // namespace

// Drag events go straight to the bar through QApplication::sendEvent, so no real pointer is
// involved. What the bar did is then read back from the settings with t->get, from the fake
// message boxes and from the buttons.
class TestBarDrop : public QObject {
    Q_OBJECT
    std::unique_ptr<TestApp> t;
    Form1* bar() { return t->app().form1(); }
    // geometry() is in the parent's coordinates, so the result is a position on the bar only for
    // widgets that are its direct children.
    QPoint centreOf(QWidget* w) { return w->geometry().center(); }

    // Drags `urls` to `pos` of the bar, drops them there and lets the queued assignment run.
    bool drop(const QPoint& pos, const QList<QUrl>& urls) {
        // Declared before both events so that it is destroyed after them.
        std::unique_ptr<QMimeData> mime(uriList(urls));
        // The enter has to come first, because Qt passes a drop only to the widget that took the
        // enter. If the bar refuses it, the drop below stays ignored and the function returns
        // false.
        QDragEnterEvent enter(pos, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar(), &enter);
        QDropEvent event(QPointF(pos), Qt::CopyAction | Qt::LinkAction, mime.get(), Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(bar(), &event);
        QCoreApplication::processEvents();
        // This tells whether the bar took the drop, not whether anything was stored: with a
        // configured button it is true even when the question is answered No.
        return event.isAccepted();
    }

private slots:
    void init() { t = std::make_unique<TestApp>(); }
    // Frees the old fixture before the next init(); the assignment there would otherwise build the
    // new TestApp while the old one still existed.
    void cleanup() { t.reset(); }

    void onlyOneItemOnALaunchButtonIsTaken_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("items");
        QTest::addColumn<bool>("taken");
        QTest::newRow("one file on button 4") << "button" << 1 << true;
        QTest::newRow("two files on button 4") << "button" << 2 << false;
        QTest::newRow("no address on button 4") << "button" << 0 << false;
        QTest::newRow("page button") << "page" << 1 << false;
        QTest::newRow("settings button") << "settings" << 1 << false;
        QTest::newRow("menu button") << "menu" << 1 << false;
        QTest::newRow("background") << "background" << 1 << false;
    }
    // Checks the same target three times, at enter, move and drop, since each event carries its
    // own answer.
    void onlyOneItemOnALaunchButtonIsTaken() {
        QFETCH(QString, target);
        QFETCH(int, items);
        QFETCH(bool, taken);
        Form1* b = bar();
        // Qt skips a widget that does not accept drops, so without this check the rows expecting a
        // refusal would pass even if the bar never saw the drag.
        QVERIFY(b->acceptDrops());
        // Mainbtn counts from 0 while the settings keys count from 1, so Mainbtn[3] is button 4
        // and belongs to AppPath4. The "background" row has no branch of its own and falls through
        // to the last point.
        const QPoint pos = target == "button"     ? centreOf(b->Mainbtn[3])
                           : target == "page"     ? centreOf(b->Pgchbtn)
                           : target == "settings" ? centreOf(b->Picture1)
                           : target == "menu"     ? centreOf(b->Picture2)
                                                  : QPoint(200, 1);
        QList<QUrl> urls;
        // Two items give tool0 and tool1; a taken drop is compared with tool0 alone.
        for (int i = 0; i < items; ++i)
            urls << QUrl::fromLocalFile(QStringLiteral("/usr/bin/tool%1").arg(i));
        std::unique_ptr<QMimeData> mime(uriList(urls));
        // Only the enter and move below carry these words. drop() builds its own data from the
        // empty list.
        if (items == 0) mime->setText(QStringLiteral("plain words"));
        // Entering and moving: an ignored event is the no-drop pointer.
        QDragEnterEvent enter(pos, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(b, &enter);
        QCOMPARE(enter.isAccepted(), taken);
        QDragMoveEvent move(pos, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(b, &move);
        QCOMPARE(move.isAccepted(), taken);
        if (taken) QCOMPARE(move.dropAction(), Qt::CopyAction);
        QCOMPARE(drop(pos, urls), taken);
        QCOMPARE(t->get("Page1", "AppPath4", "<none>"),
                 taken ? QDir::toNativeSeparators("/usr/bin/tool0") : QStringLiteral("<none>"));
        // Button 4 starts empty here, so even the row that is taken must not ask.
        QVERIFY(t->fake.boxes.shown.isEmpty());
    }

    // Items the bar cannot keep as they are: refused while dragged (the no-drop pointer), and
    // nothing stored or asked even on a configured button.
    void itemsThatCannotBeKeptAreRefused_data() {
        QTest::addColumn<QByteArray>("list"); // text/uri-list as the source sends it
        QTest::addColumn<bool>("taken");
        const QByteArray longest =
            "https://example.org/" + QByteArray(kEditableLineChars - 20, 'a');
        // The byte E9 followed by "-" is not valid UTF-8, whether escaped or raw. The accepted row
        // further down spells the same letter as C3 A9, which is.
        QTest::newRow("Latin-1 file name, escaped")
            << QByteArray("file:///tmp/caf%E9-tool\r\n") << false;
        QTest::newRow("Latin-1 file name, raw")
            << QByteArray("file:///tmp/caf\xe9-tool\r\n") << false;
        QTest::newRow("UTF-8 file name") << QByteArray("file:///tmp/caf%C3%A9-tool\r\n") << true;
        QTest::newRow("address as long as the dialog edits") << longest + "\r\n" << true;
        QTest::newRow("address one longer") << longest + "a\r\n" << false;
        QTest::newRow("address of 10 MB")
            << "https://example.org/" + QByteArray(10 * 1024 * 1024, 'a') + "\r\n"
            << false;
        // Lines starting with "#" are comments in a uri-list, so this counts as one item, not two.
        QTest::newRow("one item among comments")
            << QByteArray("# from a file manager\r\nfile:///tmp/tool\r\n") << true;
    }
    void itemsThatCannotBeKeptAreRefused() {
        QFETCH(QByteArray, list);
        QFETCH(bool, taken);
        t->set("Page1", "AppName4", "old");
        t->set("Page1", "AppPath4", "/bin/old");
        // With a Yes waiting, a drop that wrongly got through would replace /bin/old and show a
        // box, and both are checked below. The accepted rows end in a leave and never use the
        // answer.
        t->fake.boxes.expect(mb::kIdYes);
        Form1* b = bar();
        const QPoint pos = centreOf(b->Mainbtn[3]);
        ForeignUriList mime(list);
        QDragEnterEvent enter(pos, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(b, &enter);
        QDragMoveEvent move(pos, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(b, &move);
        // This covers the enter as well, since a move reaches the bar only after an accepted
        // enter.
        QCOMPARE(move.isAccepted(), taken);
        if (taken) {
            // Every drag ends in a drop or a leave. Qt keeps the widget that took the enter
            // as a bare pointer until then, and would hand the next row's events to this
            // fixture's bar after it is gone.
            QDragLeaveEvent left;
            QApplication::sendEvent(b, &left);
        } else {
            QDropEvent dropped(QPointF(pos), Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(b, &dropped);
            // Gives a wrongly queued assignment its chance to run; without this the old path would
            // still be there simply because nothing had happened yet.
            QCoreApplication::processEvents();
            QVERIFY(!dropped.isAccepted());
            QCOMPARE(t->get("Page1", "AppPath4"), QStringLiteral("/bin/old"));
            QVERIFY(t->fake.boxes.shown.isEmpty());
        }
    }

    void theItemSeenWhileDraggingCountsWhenTheDropBringsNoData() {
        // Some sources hand nothing over once dropped; the drag showed one file all along.
        Form1* b = bar();
        const QPoint pos = centreOf(b->Mainbtn[3]);
        std::unique_ptr<QMimeData> seen(uriList({QUrl::fromLocalFile("/usr/bin/tool")}));
        // No move follows, so the enter alone must give the bar the item it remembers.
        QDragEnterEvent enter(pos, Qt::CopyAction, seen.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(b, &enter);
        // The format is still announced but holds zero bytes, so the bar finds no address in the
        // drop itself.
        QMimeData none;
        none.setData(QStringLiteral("text/uri-list"), QByteArray());
        QDropEvent dropped(QPointF(pos), Qt::CopyAction, &none, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(b, &dropped);
        QCoreApplication::processEvents();
        QVERIFY(dropped.isAccepted());
        QCOMPARE(t->get("Page1", "AppPath4"), QDir::toNativeSeparators("/usr/bin/tool"));
    }

    void whatADroppedItemStores_data() {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("file") << QUrl::fromLocalFile("/home/u/bin/run me.sh")
                              << "/home/u/bin/run me.sh"
                              << "run me.sh";
        // The stored path keeps its trailing slash, while the name is the last part without it.
        QTest::newRow("folder") << QUrl::fromLocalFile("/home/u/写真/") << "/home/u/写真/"
                                << "写真";
        // The root has no last part to use as a name, so the path itself serves.
        QTest::newRow("root") << QUrl::fromLocalFile("/") << "/"
                              << "/";
        QTest::newRow("address with a page")
            << QUrl("https://example.org/docs/index.html") << "https://example.org/docs/index.html"
            << "index.html";
        // With nothing after the host but "/", the host becomes the name; the row above, which has
        // a page, uses the last part of its path.
        QTest::newRow("address of a site") << QUrl("https://example.org/") << "https://example.org/"
                                           << "example.org";
        QTest::newRow("mail address")
            << QUrl("mailto:someone@example.org") << "mailto:someone@example.org"
            << "someone@example.org";
    }
    void whatADroppedItemStores() {
        QFETCH(QUrl, url);
        QFETCH(QString, path);
        QFETCH(QString, name);
        // A colour set beforehand has to survive the drop, which replaces only path, name and
        // comment.
        t->set("Page2", "BtnColor4", "255");
        t->app().CurPage = 2;
        Form1* b = bar();
        // Set again after bar() so that the drop sees page 2 whatever that call did to the current
        // page.
        t->app().CurPage = 2;
        QVERIFY(drop(centreOf(b->Mainbtn[3]), {url}));
        // The current page only, written the way the button editor writes it.
        // A file's path is stored as the platform's users write it; an address as it is.
        const QString stored =
            path.contains(QLatin1Char(':')) ? path : QDir::toNativeSeparators(path);
        QCOMPARE(t->get("Page2", "AppPath4"), stored);
        QCOMPARE(t->get("Page2", "AppName4"), name);
        QCOMPARE(t->get("Page2", "Comment4", "<none>"), QString());
        QCOMPARE(t->get("Page2", "BtnColor4"), QStringLiteral("255"));
        QCOMPARE(t->get("Page1", "AppPath4", "<none>"), QStringLiteral("<none>"));
        QCOMPARE(b->Mainbtn[3]->accessibleName(), QStringLiteral("4: ") + name);
        QCOMPARE(b->Mainbtn[3]->accessibleDescription(), stored);
    }

    void aDesktopEntryGivesItsLocalisedNameAndComment() {
        const QString entry = t->dir.filePath("viewer.desktop");
        QFile f(entry);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Desktop Entry]\nType=Application\nName=Viewer\nName[ja]=ビューア\n"
                "Comment=Shows pictures\nComment[ja]=画像を表示します\nExec=viewer\n");
        // Closing flushes the text to disk; the bar reads the entry by its path and might
        // otherwise find it empty.
        f.close();
        qputenv("LC_ALL", "ja_JP.UTF-8");
        const bool taken = drop(centreOf(bar()->Mainbtn[0]), {QUrl::fromLocalFile(entry)});
        // The locale is put back before the first check, because a failing QVERIFY leaves the
        // function at once and would let the Japanese locale leak into later tests.
        qputenv("LC_ALL", "C.UTF-8");
        QVERIFY(taken);
        // The path kept is that of the entry itself, not the command in its Exec line.
        QCOMPARE(t->get("Page1", "AppPath1"), QDir::toNativeSeparators(entry));
        QCOMPARE(t->get("Page1", "AppName1"), QString::fromUtf8("ビューア"));
        QCOMPARE(t->get("Page1", "Comment1"), QString::fromUtf8("画像を表示します"));
        // An empty button: no default colour of its own, so the button face as the editor saves it.
        QCOMPARE(t->get("Page1", "BtnColor1"), QStringLiteral("-2147483633"));
    }

    void aConfiguredButtonAsksBeforeReplacing_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes replaces") << int(mb::kIdYes);
        QTest::newRow("no keeps") << int(mb::kIdNo);
    }
    void aConfiguredButtonAsksBeforeReplacing() {
        QFETCH(int, answer);
        t->set("Page1", "AppName4", "Old");
        t->set("Page1", "AppPath4", "/usr/bin/old");
        t->set("Page1", "Comment4", "my note");
        t->set("Page1", "BtnColor4", "65280");
        Form1* b = bar();
        // The answer must be queued before the drop, since the question comes up while drop() is
        // still running.
        t->fake.boxes.expect(answer);
        // True for both answers: the drop is accepted first, and the answer only decides what is
        // stored.
        QVERIFY(drop(centreOf(b->Mainbtn[3]), {QUrl::fromLocalFile("/usr/bin/new")}));
        QCOMPARE(t->fake.boxes.shown.size(), 1);
        QCOMPARE(t->fake.boxes.shown[0].text,
                 QString::fromUtf8("ボタン 4 の「Old」を「new」に置き換えますか？"));
        QCOMPARE(t->fake.boxes.shown[0].flags, unsigned(mb::kYesNo | mb::kIconQuestion));
        const bool yes = answer == mb::kIdYes;
        QCOMPARE(t->get("Page1", "AppPath4"),
                 yes ? QDir::toNativeSeparators("/usr/bin/new") : "/usr/bin/old");
        QCOMPARE(t->get("Page1", "AppName4"), yes ? "new" : "Old");
        // Yes clears the old note, which described the old item, but the colour below stays 65280
        // either way.
        QCOMPARE(t->get("Page1", "Comment4"), yes ? "" : "my note");
        QCOMPARE(t->get("Page1", "BtnColor4"), QStringLiteral("65280"));
    }

    void theBarAndAnOpenTipFollowAtOnce() {
        t->set("Page1", "AppName4", "Old");
        t->set("Page1", "AppPath4", "/usr/bin/old");
        Form1* b = bar();
        // Calls the hover handler directly with index 3, which opens the tip for button 4 without
        // a real pointer.
        b->Mainbtn_MouseMove(3);
        frmTTP* tip = t->app().existingTip();
        QVERIFY(tip && tip->isVisible());
        // The position is noted before the drop, so that the comparison at the end shows the tip
        // was refilled in place and not moved.
        const QPoint at = tip->pos();
        t->fake.boxes.expect(mb::kIdYes);
        QVERIFY(drop(centreOf(b->Mainbtn[3]), {QUrl::fromLocalFile("/usr/bin/new")}));
        QVERIFY(tip->isVisible());
        QCOMPARE(tip->Label1->fullText(), QStringLiteral("new"));
        QCOMPARE(tip->Label2->fullText(), QDir::toNativeSeparators("/usr/bin/new"));
        QCOMPARE(tip->pos(), at);
        // A click now opens the new item.
        b->Mainbtn[3]->click();
        QCOMPARE(t->fake.shell.calls.back().file, QDir::toNativeSeparators("/usr/bin/new"));
    }
};

// QTEST_MAIN supplies a main() with a QApplication, which the widgets need. The .moc include has
// to stay because the Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(TestBarDrop)
#include "test_bar_drop.moc"
