// Qt's own texts in the standard dialogs: Japanese whatever the user's locale, read from the
// program's own translations folder before Qt's.
#include "ui/dialog_language.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

using namespace kb;

// Checks which language is chosen for Qt's own dialog texts and from which folder the translation
// is loaded. dialogLanguage turns the user's locale into the one to show, and loadQtTranslation
// tries the given folders in order and returns a translator owned by the caller, or null when none
// has the file. Except for the language table and the last test, the tests need a Japanese qtbase
// file in one of qtTranslationFolders and fail without it.
class TestDialogLanguage : public QObject {
    Q_OBJECT
private slots:
    void japaneseWhateverTheLocale_data();
    void japaneseWhateverTheLocale();
    void qtTextsOfTheDialogsTranslate_data();
    void qtTextsOfTheDialogsTranslate();
    void programFolderComesFirst();
    void noTranslationAnywhere();
};

void TestDialogLanguage::japaneseWhateverTheLocale_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Japanese") << "ja_JP"
                              << "ja_JP";
    QTest::newRow("English") << "en_US"
                             << "ja_JP";
    QTest::newRow("German") << "de_DE"
                            << "ja_JP";
    QTest::newRow("C") << "C"
                       << "ja_JP";
}

void TestDialogLanguage::japaneseWhateverTheLocale() {
    QFETCH(QString, user);
    QFETCH(QString, shown);
    // The full name is compared, so the territory has to be right as well as the language.
    QCOMPARE(dialogLanguage(QLocale(user)).name(), shown);
}

void TestDialogLanguage::qtTextsOfTheDialogsTranslate_data() {
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<QByteArray>("text");
    // The texts seen in English before: the file dialog, the folder browser, the colour
    // dialog, and the buttons all three share.
    QTest::newRow("Look in") << QByteArray("QFileDialog") << QByteArray("Look in:");
    // The "&" of the shortcut letter belongs to the source text; without it the lookup would find
    // nothing.
    QTest::newRow("File name") << QByteArray("QFileDialog") << QByteArray("File &name:");
    QTest::newRow("Files of type") << QByteArray("QFileDialog") << QByteArray("Files of type:");
    QTest::newRow("Open") << QByteArray("QFileDialog") << QByteArray("Open");
    QTest::newRow("Choose") << QByteArray("QFileDialog") << QByteArray("&Choose");
    QTest::newRow("Select Color") << QByteArray("QColorDialog") << QByteArray("Select Color");
    QTest::newRow("Basic colors") << QByteArray("QColorDialog") << QByteArray("&Basic colors");
    // The shared buttons are looked up under the platform theme's context and not under that of a
    // dialog.
    QTest::newRow("Cancel") << QByteArray("QPlatformTheme") << QByteArray("Cancel");
}

void TestDialogLanguage::qtTextsOfTheDialogsTranslate() {
    QFETCH(QByteArray, context);
    QFETCH(QByteArray, text);
    const std::unique_ptr<QTranslator> t =
        loadQtTranslation(dialogLanguage(QLocale("en_GB")), qtTranslationFolders());
    QVERIFY2(t, "no qtbase_ja.qm where Qt keeps its translations");
    const QString shown = t->translate(context.constData(), text.constData());
    // A text that the file lacks comes back empty. A text equal to the English one would mean an
    // entry without a real translation.
    QVERIFY2(!shown.isEmpty() && shown != QString::fromLatin1(text), qPrintable(shown));
}

void TestDialogLanguage::programFolderComesFirst() {
    QTemporaryDir own;
    // Qt's own folder may hold none (a cross-built Qt): the copy found is the one to shadow.
    const std::unique_ptr<QTranslator> found =
        loadQtTranslation(QLocale("ja_JP"), qtTranslationFolders());
    QVERIFY(found);
    const QString qtFolder = QFileInfo(found->filePath()).absolutePath();
    // The copy is named by the language alone, and a request for ja_JP still has to find it.
    QVERIFY(QFile::copy(found->filePath(), own.filePath("qtbase_ja.qm")));
    // Both folders now hold a matching file, so only their order decides which one is loaded.
    const std::unique_ptr<QTranslator> t =
        loadQtTranslation(QLocale("ja_JP"), {own.path(), qtFolder});
    QVERIFY(t);
    // The two files have the same content, so only the path tells them apart.
    QCOMPARE(QFileInfo(t->filePath()).absolutePath(), QFileInfo(own.path()).absoluteFilePath());
}

void TestDialogLanguage::noTranslationAnywhere() {
    QTemporaryDir empty;
    // One folder exists but is empty, the other does not exist; both are passed over and the
    // result is null.
    QVERIFY(!loadQtTranslation(QLocale("ja_JP"), {empty.path(), empty.filePath("missing")}));
}

QTEST_GUILESS_MAIN(TestDialogLanguage)
#include "test_dialog_language.moc"
