// Finding buttons by name: which names a typed text finds across the forms of Japanese and
// Latin text, the order of the matches over all pages, and that every search reads the store.
#include "base/button_search.h"
#include "base/settings_store.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kb;

Q_DECLARE_METATYPE(kb::ButtonPlace)

namespace {

QString places(const QList<ButtonPlace>& found) {
    QStringList out;
    for (const ButtonPlace& p : found)
        out << QStringLiteral("%1.%2").arg(p.page).arg(p.index + 1);
    return out.join(QLatin1Char(' '));
}

} // namespace

class TestButtonSearch : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString file() const { return dir.filePath(QStringLiteral("Kestrelbar.conf")); }

private slots:
    void cleanup() { QFile::remove(file()); }

    // One named button, page 2 button 1; the search starts on page 1.
    void textFindsName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("found");
        QTest::newRow("capitals") << "Editor"
                                  << "eD" << true;
        QTest::newRow("inside a name") << "Notepad"
                                       << "pad" << true;
        QTest::newRow("not in order") << "Notepad"
                                      << "pd" << false;
        QTest::newRow("full-width name, half-width text") << "ＥＤＩＴＯＲ２"
                                                          << "tor2" << true;
        QTest::newRow("half-width name, full-width text") << "Editor 2"
                                                          << "ｅｄｉｔｏｒ　２" << true;
        QTest::newRow("half-width kana with sound marks") << "ｴﾃﾞｨﾀ"
                                                          << "エディタ" << true;
        QTest::newRow("half-width kana typed, sound mark apart") << "ガム"
                                                                 << "ｶﾞ" << true;
        QTest::newRow("hiragana text, katakana name") << "テキストエディタ"
                                                      << "えでぃ" << true;
        QTest::newRow("katakana text, hiragana name") << "ゔぁいおりん"
                                                      << "ヴァイ" << true;
        QTest::newRow("kanji") << "メモ帳"
                               << "帳" << true;
        QTest::newRow("a voiced kana is another kana") << "カム"
                                                       << "ガ" << false;
        QTest::newRow("empty text") << "Editor"
                                    << "" << false;
    }
    void textFindsName() {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(bool, found);
        SettingsStore store(file());
        store.write("Page2", "AppName1", name);
        QCOMPARE(findButtons(store, typed, {1, 0}).size(), found ? 1 : 0);
    }

    // Names starting with "pa" come before those that only hold it, each group in the order
    // of the buttons from the origin on, wrapping round after page 20.
    void matchesInSearchOrder_data() {
        QTest::addColumn<ButtonPlace>("origin");
        QTest::addColumn<QString>("order");
        QTest::newRow("from page 3's first button")
            << ButtonPlace{3, 0} << "3.2 20.40 1.1 3.10 1.5";
        QTest::newRow("the origin itself first") << ButtonPlace{3, 1} << "3.2 20.40 1.1 3.10 1.5";
        QTest::newRow("just past a match, it comes last")
            << ButtonPlace{3, 2} << "20.40 1.1 3.2 3.10 1.5";
        QTest::newRow("from page 1") << ButtonPlace{1, 0} << "1.1 3.2 20.40 1.5 3.10";
        QTest::newRow("an origin off the pages is held to them")
            << ButtonPlace{99, 99} << "20.40 1.1 3.2 1.5 3.10";
    }
    void matchesInSearchOrder() {
        QFETCH(ButtonPlace, origin);
        QFETCH(QString, order);
        SettingsStore store(file());
        StoreAction action(store);
        store.write("Page1", "AppName1", "Paint");
        store.write("Page1", "AppName5", "Spa");
        store.write("Page3", "AppName2", "pad");
        store.write("Page3", "AppName10", "Compare");
        store.write("Page20", "AppName40", "Papyrus");
        // A path alone is no name to find.
        store.write("Page2", "AppPath1", "/opt/pa/pa");
        store.write("Page2", "Comment1", "pa");
        action.finish();
        QCOMPARE(places(findButtons(store, "pa", origin)), order);
    }

    // A name another running copy saved, or one this run changed, is found at the next search.
    void everySearchReadsTheStore() {
        SettingsStore store(file());
        store.write("Page4", "AppName7", "Mail");
        QCOMPARE(places(findButtons(store, "mail", {1, 0})), "4.7");
        SettingsStore other(file());
        other.write("Page9", "AppName1", "Mailer");
        other.write("Page4", "AppName7", "");
        QCOMPARE(places(findButtons(store, "mail", {1, 0})), "9.1");
    }
};

QTEST_MAIN(TestButtonSearch)
#include "test_button_search.moc"
