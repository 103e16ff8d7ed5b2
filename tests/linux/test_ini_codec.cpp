// The store's INI codec against QSettings itself, which wrote the stores of earlier versions:
// every key shape the program writes comes out byte for byte as QSettings writes it and reads
// back the same either way, and any text, hand-edited or mangled, parses to the same values
// and the same verdict.
#include "base/ini_codec.h"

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

// What QSettings reads from `bytes`: its verdict and every value, lists joined by commas.
std::pair<bool, kb::ini::Keys> qsettingsRead(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    f.close();
    QSettings settings(path, QSettings::IniFormat);
    kb::ini::Keys values;
    for (const QString& key : settings.allKeys()) {
        if (!lookedUpAsIs(key)) continue;
        const QVariant v = settings.value(key);
        values.insert(key, v.userType() == QMetaType::QStringList
                               ? v.toStringList().join(QLatin1Char(','))
                               : v.toString());
    }
    return {settings.status() == QSettings::NoError, values};
}

kb::ini::Keys flattened(const kb::ini::Sections& sections) {
    kb::ini::Keys values;
    for (auto s = sections.cbegin(); s != sections.cend(); ++s)
        for (auto k = s->cbegin(); k != s->cend(); ++k) {
            const QString key = s.key().isEmpty() ? k.key() : s.key() + QLatin1Char('/') + k.key();
            if (lookedUpAsIs(key)) values.insert(key, *k);
        }
    return values;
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

    // Hand-edited values of random text from the characters that mean something to the
    // dialect: the codec and QSettings agree on every value and on whether the file parses.
    void readsAsQSettingsDoes() {
        static const QList<QByteArray> pieces = {"=",      ";",
                                                 ",",      "\"",
                                                 "\\",     " ",
                                                 "\t",     "%",
                                                 "%U7A93", "x",
                                                 "0",      "7",
                                                 "\\x",    "\\0",
                                                 "\\n",    "\\r",
                                                 "\\t",    "@",
                                                 "@@",     "\xC3\xA9",
                                                 "窓",     "\xF0\x9F\x8D\xA3",
                                                 "'",      "@String(",
                                                 ")",      "f",
                                                 "\\\\",   "@Invalid()"};
        auto* rng = QRandomGenerator::global();
        for (int round = 0; round < 3000; ++round) {
            // A name of its own each time: QSettings trusts what it parsed of a name while the
            // size and time look the same.
            const QString path = dir_.filePath(QStringLiteral("random%1.ini").arg(round));
            QByteArray text = "[Settings]\n";
            for (int line = 0, lines = 1 + rng->bounded(3); line < lines; ++line) {
                text += "K" + QByteArray::number(line) + "=";
                for (int i = 0, count = rng->bounded(12); i < count; ++i)
                    text += pieces[rng->bounded(int(pieces.size()))];
                text += "\n";
            }
            const auto [ok, values] = qsettingsRead(path, text);
            const kb::ini::Parsed parsed = kb::ini::parse(text);
            QVERIFY2(parsed.ok == ok && flattened(parsed.sections) == values,
                     text.toPercentEncoding(" =[]\n;,\"\\").constData());
        }
    }
};

QTEST_GUILESS_MAIN(TestIniCodec)
#include "test_ini_codec.moc"
