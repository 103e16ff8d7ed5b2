// The skin information file reader: the rules the files were written for, both encodings,
// the 254-byte cut, and files that must neither stall nor block the reader.
#include "formats/ini_reader.h"
#include "tests/support/test_support.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

using kb::profileValue;

namespace {

// The unit is measured as a C string, so it may span several bytes but hold no NUL. "\x82\xA0"
// repeated 130 times gives 260 bytes, not 130.
QByteArray repeat(const char* unit, int times) {
    return QByteArray(unit).repeated(times);
}
// A literal that may hold NUL bytes.
template <size_t N> QByteArray bytes(const char (&s)[N]) {
    // N counts the literal's closing NUL. Taking N - 1 bytes drops that one and keeps the NULs
    // inside, which the constructor from a plain pointer would stop at.
    return QByteArray(s, N - 1);
}

} // namespace

// Qt Test runs a slot once for each row of the _data slot that shares its name. The three
// table-driven tests hand bytes in memory straight to profileValue; the last three write to disk
// and go through the application's GetProfileText, so they also cover opening and bounding the
// file.
class IniReaderTest : public QObject {
    Q_OBJECT
private slots:
    void rules_data();
    void rules();
    void codePage932_data();
    void codePage932();
    void cutAt254_data();
    void cutAt254();
    void files();
    void hugeFileIsBounded();
    void fifoDoesNotBlock();
};

void IniReaderTest::rules_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    // Rows that use this text cover CRLF line ends. The second key has blanks on both sides of the
    // equals sign and after the value.
    const QByteArray base = "[General]\r\nName=Blue\r\nAuthor = Ann \r\n";
    QTest::newRow("plain") << base << "General"
                           << "Name"
                           << "Blue";
    QTest::newRow("section case") << base << "GENERAL"
                                  << "Name"
                                  << "Blue";
    QTest::newRow("key case") << base << "General"
                              << "nAmE"
                              << "Blue";
    QTest::newRow("blanks trimmed") << base << "General"
                                    << "Author"
                                    << "Ann";
    QTest::newRow("tabs trimmed") << QByteArray("[General]\n\tName\t=\t x y \t\n") << "General"
                                  << "Name"
                                  << "x y";
    // The line splits at its first equals sign; later ones belong to the value. Hp=a=b==c gives
    // the key Hp and the value a=b==c.
    QTest::newRow("first equals sign") << QByteArray("[General]\nHp=a=b==c\n") << "General"
                                       << "Hp"
                                       << "a=b==c";
    // Blanks are trimmed before the quotes come off and not again afterwards, so quoting is how a
    // value keeps blanks at its ends.
    QTest::newRow("double quotes") << QByteArray("[General]\nName= \" Blue \" \n") << "General"
                                   << "Name"
                                   << " Blue ";
    QTest::newRow("single quotes") << QByteArray("[General]\nName='x'\n") << "General"
                                   << "Name"
                                   << "x";
    // One pair comes off, not every pair: four quotes around x leave two.
    QTest::newRow("one pair only") << QByteArray("[General]\nName=\"\"x\"\"\n") << "General"
                                   << "Name"
                                   << "\"x\"";
    QTest::newRow("unmatched quote kept") << QByteArray("[General]\nName=\"x\n") << "General"
                                          << "Name"
                                          << "\"x";
    QTest::newRow("mixed quotes kept") << QByteArray("[General]\nName=\"x'\n") << "General"
                                       << "Name"
                                       << "\"x'";
    // A single quote is both the first and the last character of the value. Removing a pair
    // therefore needs a length of at least two, or this value would be cut below zero length.
    QTest::newRow("lone quote kept") << QByteArray("[General]\nName=\"\n") << "General"
                                     << "Name"
                                     << "\"";
    QTest::newRow("empty value") << QByteArray("[General]\nName=\nAuthor=A\n") << "General"
                                 << "Name"
                                 << "";
    QTest::newRow("missing key") << base << "General"
                                 << "Comment"
                                 << "";
    QTest::newRow("missing section") << base << "Other"
                                     << "Name"
                                     << "";
    // The search for a key has to stop at the section's limits. Name exists in the file here, but
    // under [Other].
    QTest::newRow("key of another section")
        << QByteArray("[Other]\nName=No\n[General]\nAuthor=A\n") << "General"
        << "Name"
        << "";
    QTest::newRow("key before any section") << QByteArray("Name=No\n[General]\n") << "General"
                                            << "Name"
                                            << "";
    // Blanks are dropped outside the brackets as well as inside them.
    QTest::newRow("section name blanks") << QByteArray("  [ General ]  \nName=x\n") << "General"
                                         << "Name"
                                         << "x";
    QTest::newRow("first of two keys") << QByteArray("[General]\nName=1\nName=2\n") << "General"
                                       << "Name"
                                       << "1";
    QTest::newRow("key prefix is not the key") << QByteArray("[General]\nNames=x\n") << "General"
                                               << "Name"
                                               << "";
    // A line without an equals sign is passed over even when its text equals the key, and the
    // search goes on to the next line.
    QTest::newRow("line without equals") << QByteArray("[General]\nName\nName=x\n") << "General"
                                         << "Name"
                                         << "x";
    QTest::newRow("comment line") << QByteArray("[General]\n;Name=no\n") << "General"
                                  << "Name"
                                  << "";
    QTest::newRow("no final newline") << QByteArray("[General]\nName=end") << "General"
                                      << "Name"
                                      << "end";
    // Sections of the same name are not merged. The search settles on the first match, ignoring
    // case, and Author in the later [general] stays out of reach.
    QTest::newRow("key only in a second section of the name")
        << QByteArray("[General]\nName=1\n[Other]\n[general]\nAuthor=A\n") << "General"
        << "Author"
        << "";
    QTest::newRow("first section of the name wins")
        << QByteArray("[General]\nName=1\n[GENERAL]\nName=2\n") << "General"
        << "Name"
        << "1";
    QTest::newRow("lone CR ends a line") << QByteArray("[General]\rName=x\rAuthor=A\r") << "General"
                                         << "Author"
                                         << "A";
    // A lone CR ends the value even in a file that otherwise uses CRLF. Splitting at LF alone
    // would return x, the CR and Author=y as one value.
    QTest::newRow("lone CR ends a value")
        << QByteArray("[General]\r\nName=x\rAuthor=y\r\n") << "General"
        << "Name"
        << "x";
    QTest::newRow("unix newlines") << QByteArray("[General]\nName=u\n") << "General"
                                   << "Name"
                                   << "u";
    QTest::newRow("markup is text")
        << QByteArray("[General]\nName=<b>x</b><img src=y>\n") << "General"
        << "Name"
        << "<b>x</b><img src=y>";
    // This needs bytes(), because a plain QByteArray of the literal would already end at the NUL
    // and the reader would never meet it.
    QTest::newRow("value ends at NUL") << bytes("[General]\nName=ab\0cd\n") << "General"
                                       << "Name"
                                       << "ab";
    QTest::newRow("empty file") << QByteArray() << "General"
                                << "Name"
                                << "";
    // Stray bytes, an empty key and a bracket that is not closed on its line must give an empty
    // answer, without a crash or an endless loop.
    QTest::newRow("garbage") << bytes("\x00\xff[\x01=\x02]\n=\n[\n]") << "General"
                             << "Name"
                             << "";
    QTest::newRow("utf-8") << QByteArray("[General]\nName=青い空\n") << "General"
                           << "Name"
                           << "青い空";
    // The mark comes before the first bracket. Unless it is skipped, the first line does not start
    // with '[' and the section is not found.
    QTest::newRow("utf-8 with BOM") << QByteArray("\xEF\xBB\xBF[General]\nName=青\n") << "General"
                                    << "Name"
                                    << "青";
    // Names are asked for as QString while the file holds bytes, so names beyond ASCII match only
    // once both sides are in the same encoding.
    QTest::newRow("utf-8 key names") << QByteArray("[一般]\n名前=x\n") << "一般"
                                     << "名前"
                                     << "x";
}

void IniReaderTest::rules() {
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QCOMPARE(profileValue(content, section, key), expected);
}

void IniReaderTest::codePage932_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("expected");
    // In the JIS Roman set 0x5C is the yen sign and 0x7E the overline. This row and the next
    // demand the ASCII characters instead.
    QTest::newRow("backslash stays") << QByteArray("C:\\skin\\") << "C:\\skin\\";
    QTest::newRow("tilde stays") << QByteArray("~user") << "~user";
    // Windows maps 0x8160 to the full-width tilde, not to the wave dash of JIS.
    QTest::newRow("tilde 0x8160") << QByteArray("\x81\x60") << QString(QChar(0xFF5E));
    QTest::newRow("circled one 0x8740") << QByteArray("\x87\x40") << "①";
    // The second byte of the first character is 0x5C, the same as a backslash. It has to be read
    // as part of the pair.
    QTest::newRow("kanji with 0x5C trail") << QByteArray("\x95\x5C\x8E\xA6") << "表示";
    QTest::newRow("half-width katakana") << QByteArray("\xB6\xC0\xB6\xC5") << "ｶﾀｶﾅ";
    QTest::newRow("mixed") << QByteArray("\x90\xC2 blue") << "青 blue";
    // A lead byte with nothing after it becomes one replacement character, and the text before it
    // survives.
    QTest::newRow("lead byte cut at end of file") << QByteArray("ab\x82") << "ab\uFFFD";
}

void IniReaderTest::codePage932() {
    QFETCH(QByteArray, value);
    QFETCH(QString, expected);
    // Here the value is the end of the file, with no newline. In the comparison after it a CR
    // follows, which a cut lead byte such as 0x82 must not swallow: the line has to end before its
    // bytes are paired into characters.
    QCOMPARE(profileValue("[General]\r\nName=" + value, "General", "Name"), expected);
    // The same bytes followed by more keys.
    QCOMPARE(profileValue("[General]\r\nName=" + value + "\r\nAuthor=x\r\n", "General", "Name"),
             expected);
}

void IniReaderTest::cutAt254_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ascii 254") << repeat("a", 254) << QString(254, u'a');
    QTest::newRow("ascii 300") << repeat("a", 300) << QString(254, u'a');
    // The limit counts bytes, not characters: 130 characters of two bytes make 260, and 254 / 2 =
    // 127 remain.
    QTest::newRow("cp932 127 chars") << repeat("\x82\xA0", 130) << QString(127, u'あ');
    // One byte plus 126 pairs is 253. The next pair would end at 255, so it is left out whole
    // rather than cut in half.
    QTest::newRow("cp932 straddling the cut")
        << "a" + repeat("\x82\xA0", 130) << "a" + QString(126, u'あ');
    QTest::newRow("half-width katakana") << repeat("\xB1", 300) << QString(254, QChar(0xFF71));
    // The bytes counted are those of the file's own encoding. In UTF-8, 1 + 84 * 3 = 253 and the
    // next character would end at 256. Counted in code page 932, the same text would be 201 bytes
    // and pass uncut.
    QTest::newRow("utf-8 straddling the cut")
        << "a" + repeat("あ", 100) << "a" + QString(84, u'あ');
    // With its quotes the value has 256 bytes. Cutting first would lose the closing quote, and the
    // opening one would then stay in the result.
    QTest::newRow("quotes removed before the cut")
        << "\"" + repeat("b", 254) + "\"" << QString(254, u'b');
}

void IniReaderTest::cutAt254() {
    QFETCH(QByteArray, value);
    QFETCH(QString, expected);
    QCOMPARE(profileValue("[General]\nComment=" + value + "\n", "General", "Comment"), expected);
}

void IniReaderTest::files() {
    TestApp t;
    const QString path = t.dir.filePath("kb_skin.txt");
    QCOMPARE(t.app().GetProfileText("General", "Name", path), QString()); // missing file
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[General]\r\nName=\x90\xC2\x82\xA2\x8B\xF3\r\n");
    // Closing flushes QFile's buffer; the reader opens the file on its own and would otherwise
    // miss what is still held there.
    f.close();
    QCOMPARE(t.app().GetProfileText("General", "Name", path), "青い空");
    // A folder and an empty path give the same empty answer as a missing file, so a caller cannot
    // tell these cases apart by the result.
    QCOMPARE(t.app().GetProfileText("General", "Name", t.dir.path()), QString()); // a folder
    QCOMPARE(t.app().GetProfileText("General", "Name", QString()), QString());
}

void IniReaderTest::hugeFileIsBounded() {
    TestApp t;
    const QString path = t.dir.filePath("big.txt");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[General]\nName=first\n");
    // The filler lines have no equals sign and open no section. Author is therefore still in
    // [General], and a reader without a limit would find it.
    const QByteArray filler = repeat("x", 1000) + "\n";
    for (int i = 0; i < 8 * 1024; ++i) // 8 MB
        f.write(filler);
    // This key starts at byte 21 + 8192 * 1001 = 8,200,213. The empty answer for it below shows
    // that reading stops earlier, while Name at the start is still found.
    f.write("Author=beyond the limit\n");
    f.close();
    QCOMPARE(t.app().GetProfileText("General", "Name", path), "first");
    QCOMPARE(t.app().GetProfileText("General", "Author", path), QString());
}

void IniReaderTest::fifoDoesNotBlock() {
    TestApp t;
    const QString path = t.dir.filePath("kb_skin.txt");
    // A system without the tool, or a folder where the FIFO cannot be made, skips the test instead
    // of failing it.
    if (QStandardPaths::findExecutable("mkfifo").isEmpty() ||
        QProcess::execute("mkfifo", {path}) != 0)
        QSKIP("no mkfifo here");
    // Nobody writes to this FIFO, so an ordinary blocking open for reading would wait for good and
    // the test would hang here.
    QCOMPARE(t.app().GetProfileText("General", "Name", path), QString());
}

// The class is declared in a .cpp file, so the moc output has to be included after it; the build
// fails to link without that.
QTEST_MAIN(IniReaderTest)
#include "test_ini_reader.moc"
