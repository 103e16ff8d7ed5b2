// The store's INI codec against QSettings itself, which wrote the stores of earlier versions:
// every key shape the program writes comes out byte for byte as QSettings writes it and reads
// back the same either way; any text, keys ending in '/' and U+FEFF and NUL included, is
// written so that both read it back exactly; and any text, hand-edited or mangled, parses to
// the same values and the same verdict, but for a U+FEFF that QSettings drops and the codec
// keeps; the store's compact table of it reads and writes the same as the codec's map.
#include "base/ini_codec.h"
#include "base/ini_table.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QSettings cannot look up a key that is empty or has an empty part (it folds "//" and drops
// an outer '/'); the program writes none, so such keys are left out of comparisons.
bool lookedUpAsIs(const QString& key) {
    return !key.isEmpty() && !key.startsWith(QLatin1Char('/')) && !key.endsWith(QLatin1Char('/')) &&
           !key.contains(QLatin1String("//"));
}

// What QSettings reads from `bytes`: its verdict, every key as it files it, and the value of
// each key it can look up (lists joined by commas).
struct Read {
    bool ok = false;
    QStringList keys;
    kb::ini::Keys values;
};
Read qsettingsRead(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    f.close();
    QSettings settings(path, QSettings::IniFormat);
    Read read;
    read.keys = settings.allKeys();
    read.keys.sort();
    for (const QString& key : std::as_const(read.keys)) {
        if (!lookedUpAsIs(key)) continue;
        const QVariant v = settings.value(key);
        read.values.insert(key, v.userType() == QMetaType::QStringList
                                    ? v.toStringList().join(QLatin1Char(','))
                                    : v.toString());
    }
    read.ok = settings.status() == QSettings::NoError;
    return read;
}

// Every key as QSettings files it ("section/key"), with its value.
kb::ini::Keys allValues(const kb::ini::Sections& sections) {
    kb::ini::Keys values;
    for (auto s = sections.cbegin(); s != sections.cend(); ++s)
        for (auto k = s->cbegin(); k != s->cend(); ++k)
            values.insert(s.key().isEmpty() ? k.key() : s.key() + QLatin1Char('/') + k.key(), *k);
    return values;
}

kb::ini::Keys flattened(const kb::ini::Sections& sections) {
    kb::ini::Keys values = allValues(sections);
    values.removeIf([](const auto& kv) { return !lookedUpAsIs(kv.key()); });
    return values;
}

QStringList sortedKeys(const kb::ini::Sections& sections) {
    QStringList keys = allValues(sections).keys();
    keys.sort();
    return keys;
}

// QSettings reads a U+FEFF that opens a value's first run of plain text as a byte-order mark
// and drops it (a '@' it uncovers then marks a value of another type); the codec keeps it.
// Otherwise the two agree.
bool sameButForADroppedMark(const QString& ours, const QString& theirs) {
    if (ours == theirs) return true;
    for (qsizetype i = ours.indexOf(QChar(0xFEFF)); i >= 0;
         i = ours.indexOf(QChar(0xFEFF), i + 1)) {
        const QString dropped = QString(ours).remove(i, 1);
        if (dropped == theirs) return true;
        if (dropped.sliced(i).startsWith(QLatin1Char('@'))) return true;
    }
    return false;
}

bool sameButForDroppedMarks(const kb::ini::Keys& ours, const kb::ini::Keys& theirs) {
    if (ours.keys() != theirs.keys()) return false;
    for (auto o = ours.cbegin(), t = theirs.cbegin(); o != ours.cend(); ++o, ++t)
        if (!sameButForADroppedMark(*o, *t)) return false;
    return true;
}

QString shown(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toPercentEncoding(" =[]\n;,\"\\/"));
}

// A random text from pieces that are hard to carry: U+FEFF, NUL, hex digits that could run on
// from an escape, line ends, quotes, separators, surrogates paired and alone.
QString randomText(QRandomGenerator* rng) {
    static const QList<QString> pieces = {
        QString(QChar(0xFEFF)), QString(QChar(0)),      QStringLiteral("a"),
        QStringLiteral("F"),    QStringLiteral("7"),    QStringLiteral("x"),
        QStringLiteral(" "),    QStringLiteral("\r\n"), QStringLiteral("\t"),
        QStringLiteral("\""),   QStringLiteral("\\"),   QStringLiteral(","),
        QStringLiteral(";"),    QStringLiteral("="),    QStringLiteral("@"),
        QStringLiteral("%"),    QStringLiteral("/"),    QString::fromUtf8("メモ"),
        QString::fromUtf8("🍣"), QString(QChar(0xD83C)), QString(QChar(0xDF63)),
        QString(QChar(0xFFFE)), QString(QChar(0x1F)),
    };
    QString text;
    for (int i = 0, count = rng->bounded(8); i < count; ++i)
        text += pieces[rng->bounded(int(pieces.size()))];
    return text;
}

} // namespace

class TestIniCodec : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private slots:
    void writesAsQSettingsDoes_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("window keys") << "Settings" << QString::fromUtf8("窓X") << "1234.5";
        QTest::newRow("CR LF comment") << "Page3"
                                       << "Comment7"
                                       << "line 1\r\nline 2\r\n";
        QTest::newRow("quotes") << "Page1"
                                << "AppPath1"
                                << "\"C:\\a b\\x.exe\" -q";
        QTest::newRow("comma") << "Page1"
                               << "AppName2"
                               << "a, b,c";
        QTest::newRow("semicolon and equals") << "Page1"
                                              << "AppPath3"
                                              << "x=1; y=2";
        QTest::newRow("backslashes") << "Settings"
                                     << "Folder"
                                     << "C:\\skins\\blue\\";
        QTest::newRow("leading blank") << "Page1"
                                       << "Comment5"
                                       << "  spaced";
        QTest::newRow("trailing blank") << "Page1"
                                        << "Comment6"
                                        << "spaced  ";
        QTest::newRow("tab and controls") << "Page1"
                                          << "Comment8"
                                          << "a\tb\x01"
                                             "1\x7f\x1b"
                                             "f";
        QTest::newRow("empty") << "Settings"
                               << "Key"
                               << "";
        QTest::newRow("outside the BMP") << "Page2"
                                         << "AppName9" << QString::fromUtf8("𠮷🍣é");
        QTest::newRow("leading at") << "Page1"
                                    << "Comment4"
                                    << "@Variant(x)";
        QTest::newRow("escaped key") << "Page 1" << QString::fromUtf8("a b%é/c") << "v";
        QTest::newRow("general") << "General"
                                 << "x"
                                 << "g";
        QTest::newRow("no section") << ""
                                    << "top"
                                    << "t";
    }
    void writesAsQSettingsDoes() {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        // Beside the usual neighbours, so that the order of sections and keys shows too.
        kb::ini::Sections sections;
        sections["Settings"]["DefPage"] = "2";
        sections["Page10"]["AppName1"] = "ten";
        sections["Page2"]["AppName1"] = "two";
        sections["Settings"][QString::fromUtf8("窓Y")] = "-15";
        const QString full = section.isEmpty() ? key : section + '/' + key;
        const qsizetype slash = full.indexOf('/');
        if (slash < 0)
            sections[""][full] = value;
        else
            sections[full.left(slash)][full.mid(slash + 1)] = value;

        const QString path = dir_.filePath(QString::fromLatin1(QTest::currentDataTag()) + ".ini");
        {
            QSettings settings(path, QSettings::IniFormat);
            for (const auto& [k, v] : flattened(sections).asKeyValueRange())
                settings.setValue(k, v);
        }
        const QByteArray theirs = fileBytes(path);
        QCOMPARE(kb::ini::serialize(sections), theirs);
        const kb::ini::Parsed parsed = kb::ini::parse(theirs);
        QVERIFY(parsed.ok);
        QCOMPARE(flattened(parsed.sections), flattened(sections));
    }

    // Any text and any key, odd ones included, written by the codec reads back exactly, through
    // the codec and through QSettings: nothing is lost at the next save, and the file never
    // turns into one the reader refuses.
    void everyTextReadsBackAsWritten_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        const QChar mark(0xFEFF);
        QTest::newRow("U+FEFF opening a value") << "AppName1" << mark + QString::fromUtf8("メモ");
        QTest::newRow("U+FEFF after a line end") << "Comment1"
                                                 << "a\r\n" + QString(mark) + "b";
        QTest::newRow("U+FEFF before a hex digit") << "Comment2" << QString(mark) + "Fa";
        QTest::newRow("U+FEFF alone") << "Comment3" << QString(mark);
        QTest::newRow("NUL before digits") << "Comment4" << QString(QChar(0)) + "7F" + QChar(0);
        QTest::newRow("lone surrogates")
            << "Comment5" << QString(QChar(0xDC00)) + "x" + QChar(0xD800);
        QTest::newRow("key ending in a slash") << "AppName2/"
                                               << "x";
        QTest::newRow("key opening with a slash") << "/AppName3"
                                                  << "y";
        QTest::newRow("key with an empty part") << "App//Name4"
                                                << "z";
        QTest::newRow("empty key") << ""
                                   << "e";
        QTest::newRow("U+FEFF in a key") << QString(mark) + "K"
                                         << "k";
    }
    void everyTextReadsBackAsWritten() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        kb::ini::Sections sections;
        sections["Page1"][key] = value;
        sections["Page1"]["AppPath1"] = "/bin/true";
        const QString path = dir_.filePath(QString::fromLatin1(QTest::currentDataTag()) + ".ini");
        const QByteArray bytes = kb::ini::serialize(sections);
        const kb::ini::Parsed parsed = kb::ini::parse(bytes);
        QVERIFY2(parsed.ok, qPrintable(shown(bytes)));
        QCOMPARE(allValues(parsed.sections), allValues(sections));
        const Read theirs = qsettingsRead(path, bytes);
        QVERIFY(theirs.ok);
        QCOMPARE(theirs.values, flattened(sections));
        // A key QSettings cannot look up it still files as the codec does.
        if (!key.startsWith(QChar(0xFEFF))) QCOMPARE(theirs.keys, sortedKeys(sections));
    }
    void randomTextReadsBackAsWritten() {
        auto* rng = QRandomGenerator::global();
        for (int round = 0; round < 2000; ++round) {
            kb::ini::Sections sections;
            for (int n = 1, count = 1 + rng->bounded(4); n <= count; ++n)
                sections[QStringLiteral("Page%1").arg(n)][QStringLiteral("Comment%1").arg(n)] =
                    randomText(rng);
            const QByteArray bytes = kb::ini::serialize(sections);
            const QString path = dir_.filePath(QStringLiteral("written%1.ini").arg(round));
            const Read theirs = qsettingsRead(path, bytes);
            const kb::ini::Parsed parsed = kb::ini::parse(bytes);
            QVERIFY2(parsed.ok && allValues(parsed.sections) == allValues(sections) && theirs.ok &&
                         theirs.values == flattened(sections),
                     qPrintable(shown(bytes)));
        }
    }

    // Hand-edited values of random text from the characters that mean something to the
    // dialect, and keys of random shape: the codec and QSettings agree on every key, every
    // value and on whether the file parses, and what the codec read it writes back in a form
    // it reads again.
    void readsAsQSettingsDoes() {
        static const QList<QByteArray> pieces = {"=",
                                                 ";",
                                                 ",",
                                                 "\"",
                                                 "\\",
                                                 " ",
                                                 "\t",
                                                 "%",
                                                 "%U7A93",
                                                 "x",
                                                 "0",
                                                 "7",
                                                 "\\x",
                                                 "\\0",
                                                 "\\n",
                                                 "\\r",
                                                 "\\t",
                                                 "@",
                                                 "@@",
                                                 "\xC3\xA9",
                                                 "窓",
                                                 "\xF0\x9F\x8D\xA3",
                                                 "'",
                                                 "@String(",
                                                 ")",
                                                 "f",
                                                 "\\\\",
                                                 "@Invalid()",
                                                 "\xEF\xBB\xBF",
                                                 "\\xfeff",
                                                 QByteArray("\0", 1),
                                                 "\\x0"};
        static const QList<QByteArray> keyPieces = {"K", "/", "\\", "%2F", " ", "%U00E9", "%"};
        auto* rng = QRandomGenerator::global();
        for (int round = 0; round < 3000; ++round) {
            // A name of its own each time: QSettings trusts what it parsed of a name while the
            // size and time look the same.
            const QString path = dir_.filePath(QStringLiteral("random%1.ini").arg(round));
            QByteArray text = rng->bounded(2) ? "[Settings]\n" : "[Settings/]\n";
            // Keys out of order and given twice now and then: the later value counts.
            for (int line = 0, lines = 1 + rng->bounded(4); line < lines; ++line) {
                text += "K" + QByteArray::number(rng->bounded(3));
                for (int i = 0, count = rng->bounded(3); i < count; ++i)
                    text += keyPieces[rng->bounded(int(keyPieces.size()))];
                text += "=";
                for (int i = 0, count = rng->bounded(12); i < count; ++i)
                    text += pieces[rng->bounded(int(pieces.size()))];
                text += "\n";
            }
            const Read theirs = qsettingsRead(path, text);
            const kb::ini::Parsed parsed = kb::ini::parse(text);
            QVERIFY2(parsed.ok == theirs.ok && sortedKeys(parsed.sections) == theirs.keys &&
                         sameButForDroppedMarks(flattened(parsed.sections), theirs.values),
                     qPrintable(shown(text)));
            if (!parsed.ok) continue;
            const QByteArray again = kb::ini::serialize(parsed.sections);
            const kb::ini::Parsed reread = kb::ini::parse(again);
            QVERIFY2(reread.ok && reread.sections == parsed.sections,
                     qPrintable(shown(text) + QStringLiteral(" written as ") + shown(again)));
            // The store's compact table reads and writes the same as the map.
            bool tableOk = false;
            const kb::ini::Table table = kb::ini::Table::parse(text, &tableOk);
            bool same = tableOk && table.serializedWith({}) == again;
            for (auto sec = parsed.sections.cbegin(); same && sec != parsed.sections.cend(); ++sec)
                for (auto k = sec->cbegin(); same && k != sec->cend(); ++k)
                    same = table.value(sec.key(), k.key()) == std::optional<QString>(*k);
            QVERIFY2(same, qPrintable(shown(text)));
        }
    }
};

QTEST_GUILESS_MAIN(TestIniCodec)
#include "test_ini_codec.moc"
