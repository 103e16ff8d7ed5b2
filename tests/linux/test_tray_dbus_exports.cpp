// What the notification-area icon shows a StatusNotifierItem host: the menu as the host reads it
// (labels, states, layout, a click that triggers the entry, one update signal for many changes)
// and the icon's pictures in the byte order hosts read.
#include "platform/linux/tray_menu_linux.h"
#include "platform/linux/tray_types_linux.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

using kb::DBusMenuExporter;
using kb::DBusMenuLayout;

// Calls the menu exporter and the icon conversion directly as C++ objects, with no host on the
// other side. The menu tests build a QMenu, wrap it in a DBusMenuExporter and fetch the layout
// with GetLayout first, because the ids passed to the other calls are read from that layout.
// Clicks and change signals arrive only once the event loop runs, so the tests for them wait
// before they count.
class TrayDBusExportsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt marks a mnemonic with & and writes a literal one as &&; the host's label marks it with _
    // and doubles a literal underscore. Each row gives the Qt text and the label it must become.
    void hostLabel_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("label");
        QTest::newRow("mnemonic") << QStringLiteral("表示(&S)") << QStringLiteral("表示(_S)");
        QTest::newRow("plain") << QStringLiteral("設定") << QStringLiteral("設定");
        QTest::newRow("literal ampersand") << "a && b"
                                           << "a & b";
        QTest::newRow("underscore kept literal") << "snake_case"
                                                 << "snake__case";
        // An & with no character after it has nothing to mark, so it is dropped.
        QTest::newRow("ampersand at the end") << "end&"
                                              << "end";
        // Pairs are taken from the left: the first two & give a literal one, and the third marks
        // the x.
        QTest::newRow("literal then mnemonic") << "&&&x"
                                               << "&_x";
    }
    void hostLabel() {
        QFETCH(QString, text);
        QFETCH(QString, label);
        QCOMPARE(DBusMenuExporter::hostLabel(text), label);
    }

    void layoutCarriesEntriesAndStates() {
        QMenu menu;
        menu.addAction(QStringLiteral("表示(&S)"));
        menu.addAction(QStringLiteral("off"))->setEnabled(false);
        menu.addAction(QStringLiteral("hidden"))->setVisible(false);
        menu.addSeparator();
        QAction* check = menu.addAction(QStringLiteral("check"));
        check->setCheckable(true);
        check->setChecked(true);
        menu.addMenu(QStringLiteral("sub"))->addAction(QStringLiteral("inner"));
        DBusMenuExporter exporter(&menu);

        DBusMenuLayout root;
        // Id 0 is the menu itself, -1 asks for the levels below without limit, and an empty name
        // list asks for all properties.
        exporter.GetLayout(0, -1, {}, root);
        QCOMPARE(root.id, 0);
        // The hidden entry and the separator count too: hiding an entry changes its visible
        // property and leaves its place in the list.
        QCOMPARE(root.children.size(), 6);
        const auto prop = [&](int i, const char* name) {
            return root.children.at(i).properties.value(QLatin1String(name));
        };
        QCOMPARE(prop(0, "label").toString(), QStringLiteral("表示(_S)"));
        // A property that was not sent would convert to false, so this also requires enabled to be
        // present on an ordinary entry.
        QCOMPARE(prop(0, "enabled").toBool(), true);
        QCOMPARE(prop(1, "enabled").toBool(), false);
        QCOMPARE(prop(2, "visible").toBool(), false);
        QCOMPARE(prop(3, "type").toString(), QStringLiteral("separator"));
        // Tested with contains, since a lookup by value would give an empty string for a missing
        // label as well as for an empty one.
        QVERIFY(!root.children.at(3).properties.contains(QStringLiteral("label")));
        QCOMPARE(prop(4, "toggle-type").toString(), QStringLiteral("checkmark"));
        QCOMPARE(prop(4, "toggle-state").toInt(), 1);
        QCOMPARE(prop(5, "children-display").toString(), QStringLiteral("submenu"));
        QCOMPARE(root.children.at(5).children.size(), 1);

        // The ids stay those of the entries, whatever part of the menu is asked for.
        DBusMenuLayout sub;
        // Depth 0 returns the entry without its children, even though this one has a submenu, and
        // the name list cuts the properties down to the label.
        exporter.GetLayout(root.children.at(5).id, 0, {QStringLiteral("label")}, sub);
        QCOMPARE(sub.id, root.children.at(5).id);
        QVERIFY(sub.children.isEmpty());
        QCOMPARE(sub.properties.keys(), QStringList{QStringLiteral("label")});
        // No entry has the id 999: it is left out of the answer and does not spoil the answer for
        // the valid id beside it.
        const auto group = exporter.GetGroupProperties({root.children.at(0).id, 999}, {});
        QCOMPARE(group.size(), 1);
        QCOMPARE(group.first().properties.value(QStringLiteral("label")).toString(),
                 QStringLiteral("表示(_S)"));
    }

    // A host asks for a few entries; a call of thousands of ids or names is refused whole, and
    // an entry asked for again and again is answered once.
    void groupCallsAreBounded_data() {
        QTest::addColumn<int>("ids");
        QTest::addColumn<int>("names");
        QTest::addColumn<bool>("answered");
        // The limits are inclusive: 256 ids with 64 names are answered. The next two rows exceed
        // one limit each and keep the other count at 1, so either limit must refuse by itself.
        QTest::newRow("the most ids and names") << 256 << 64 << true;
        QTest::newRow("one id too many") << 257 << 1 << false;
        QTest::newRow("one name too many") << 1 << 65 << false;
        QTest::newRow("100,000 ids x 1,000 names") << 100000 << 1000 << false;
    }
    void groupCallsAreBounded() {
        QFETCH(int, ids);
        QFETCH(int, names);
        QFETCH(bool, answered);
        QMenu menu;
        menu.addAction(QStringLiteral("one"));
        menu.addMenu(QStringLiteral("sub"))->addAction(QStringLiteral("inner"));
        DBusMenuExporter exporter(&menu);
        DBusMenuLayout root;
        exporter.GetLayout(0, -1, {}, root);
        const int first = root.children.at(0).id;
        // The same id fills the whole list, so an accepted call with 256 ids must still return a
        // single group.
        const QList<int> asked(ids, first);
        const QStringList labels(names, QStringLiteral("label"));
        const auto group = exporter.GetGroupProperties(asked, labels);
        QCOMPARE(group.size(), answered ? 1 : 0);
        // Unknown ids are listed back, unless they are too many to answer at all.
        QList<int> errors;
        // Repeats are not merged here, unlike in GetGroupProperties: 256 copies of the unknown id
        // give 256 errors, 257 give none. Only the id count matters, so the row with 65 names
        // still expects its one error.
        exporter.AboutToShowGroup(QList<int>(ids, 4242), errors);
        QCOMPARE(errors.size(), ids <= 256 ? ids : 0);
    }

    void clickTriggersOnlyAnEnabledEntryAfterTheReply() {
        QMenu menu;
        QAction* on = menu.addAction(QStringLiteral("on"));
        QAction* off = menu.addAction(QStringLiteral("off"));
        off->setEnabled(false);
        QSignalSpy onSpy(on, &QAction::triggered);
        QSignalSpy offSpy(off, &QAction::triggered);
        DBusMenuExporter exporter(&menu);
        DBusMenuLayout root;
        exporter.GetLayout(0, -1, {}, root);

        // Of these four events only the first may trigger anything: the second names a disabled
        // entry, the third is not a click and the fourth has an id the menu does not know.
        exporter.Event(root.children.at(0).id, QStringLiteral("clicked"), {}, 0);
        exporter.Event(root.children.at(1).id, QStringLiteral("clicked"), {}, 0);
        exporter.Event(root.children.at(0).id, QStringLiteral("hovered"), {}, 0);
        exporter.Event(4242, QStringLiteral("clicked"), {}, 0);
        QCOMPARE(onSpy.count(), 0); // not inside the host's call
        QTRY_COMPARE(onSpy.count(), 1);
        // QTRY_COMPARE returns as soon as the count reaches 1, so a further wait is needed to
        // catch a second trigger that comes late.
        QTest::qWait(20);
        QCOMPARE(onSpy.count(), 1);
        QCOMPARE(offSpy.count(), 0);

        // An entry removed before the queued click runs is left alone (no use after free).
        exporter.Event(root.children.at(0).id, QStringLiteral("clicked"), {}, 0);
        // Event has returned but its click is still queued, so the action disappears between the
        // two; the wait below then runs the click.
        delete on;
        QTest::qWait(20);
        QCOMPARE(offSpy.count(), 0);
    }

    void manyChangesAreAnnouncedOnce() {
        QMenu menu;
        QAction* first = menu.addAction(QStringLiteral("one"));
        DBusMenuExporter exporter(&menu);
        DBusMenuLayout before;
        const uint revision = exporter.GetLayout(0, -1, {}, before);
        // The spy starts after the first GetLayout, so it counts only what the changes below
        // cause.
        QSignalSpy updated(&exporter, &DBusMenuExporter::LayoutUpdated);
        // The three changes happen without returning to the event loop, which is what lets them be
        // gathered into one signal.
        first->setText(QStringLiteral("uno"));
        menu.addAction(QStringLiteral("two"));
        menu.addAction(QStringLiteral("three"));
        QTRY_COMPARE(updated.count(), 1);
        QTest::qWait(20);
        QCOMPARE(updated.count(), 1);
        DBusMenuLayout after;
        // The revision must grow, so that a host can tell the layout it holds is older than the
        // new one.
        QVERIFY(exporter.GetLayout(0, -1, {}, after) > revision);
        QCOMPARE(after.children.size(), 3);
        QCOMPARE(after.children.at(0).properties.value(QStringLiteral("label")).toString(),
                 QStringLiteral("uno"));
        // The id belongs to the entry and not to its text: renaming "one" to "uno" must not change
        // it, or a host would lose track of the entry.
        QCOMPARE(after.children.at(0).id, before.children.at(0).id);
    }

    void picturesAreBigEndianArgbAtThreeSizes() {
        QImage image(16, 16, QImage::Format_ARGB32);
        // Three different channel values make any swapped order visible. qRgb sets alpha to 0xff,
        // and a little-endian machine keeps this pixel in memory as 33 22 11 ff, so the bytes must
        // be reordered to give ff 11 22 33.
        image.fill(qRgb(0x11, 0x22, 0x33));
        // The icon holds only a 16x16 picture, yet the 32 and 48 entries must come out at their
        // full size.
        const auto images = kb::dbusImages(QIcon(QPixmap::fromImage(image)));
        QCOMPARE(images.size(), 3);
        const int sizes[] = {16, 32, 48};
        for (int i = 0; i < 3; ++i) {
            const int size = sizes[i];
            QCOMPARE(images.at(i).width, size);
            QCOMPARE(images.at(i).height, size);
            // Four bytes a pixel with no padding between rows: 1024, 4096 and 9216 bytes.
            QCOMPARE(images.at(i).pixels.size(), size * size * 4);
        }
        // The first pixel, alpha first: A R G B.
        const QByteArray first = images.first().pixels.left(4);
        QCOMPARE(first, QByteArray("\xff\x11\x22\x33", 4));
    }
};

// The tests use menus and pixmaps, which need the application object that this macro creates
// before it runs them.
QTEST_MAIN(TrayDBusExportsTest)
#include "test_tray_dbus_exports.moc"
