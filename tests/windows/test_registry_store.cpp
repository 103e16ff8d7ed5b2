// The registry store against the real registry (Wine's here), under a key of the test's own
// that is deleted afterwards.
#include "base/settings_store.h"
#include "base/store_journal.h"
#include "platform/win/registry_store_win.h"

#include <QCoreApplication>
#include <QTest>

#include <windows.h>

using namespace kb;

// Tests the registry store from two sides: through its own read and write, and through raw Win32
// calls that go around it. setRaw plants what a foreign program or an interrupted save would
// leave, while raw and rawText show what is really stored. The tests share nothing but the tree
// under root_, which cleanup removes after each test function and data row. Two stores opened on
// that root stand for two running copies.
class TestRegistryStore : public QObject {
    Q_OBJECT
    QString root_ = QStringLiteral("Software\\Kestrelbar tests\\%1").arg(GetCurrentProcessId());

    // The pointer belongs to text and is good only while that string lives unchanged. The cast
    // holds because wchar_t has 16 bits on Windows, like QString's units.
    static const wchar_t* w(const QString& text) {
        return reinterpret_cast<const wchar_t*>(text.utf16());
    }

    // The value as any other program reads it: its type and bytes.
    std::pair<DWORD, QByteArray> raw(const QString& path, const QString& key) {
        // The size counts bytes, so a value over 65536 bytes fails here and comes back like a
        // missing one, with type 0.
        QByteArray buffer(1 << 16, '\0');
        DWORD type = 0, size = DWORD(buffer.size());
        // RRF_NOEXPAND keeps a REG_EXPAND_SZ value as stored; without it %VARIABLES% would be
        // replaced in the result.
        if (RegGetValueW(HKEY_CURRENT_USER, w(path), w(key), RRF_RT_ANY | RRF_NOEXPAND, &type,
                         buffer.data(), &size) != ERROR_SUCCESS)
            return {0, QByteArray()};
        return {type, buffer.left(qsizetype(size))};
    }
    std::pair<DWORD, QString> rawText(const QString& section, const QString& key) {
        const auto [type, bytes] = raw(root_ + QLatin1Char('\\') + section, key);
        return {type, QString::fromWCharArray(reinterpret_cast<const wchar_t*>(bytes.constData()))};
    }
    // A value as a tool or a .reg file stores it.
    void setRaw(const QString& path, const QString& key, DWORD type, const QByteArray& bytes) {
        HKEY h = nullptr;
        QCOMPARE(RegCreateKeyExW(HKEY_CURRENT_USER, w(path), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                 &h, nullptr),
                 LONG(ERROR_SUCCESS));
        // The registry stores these bytes unchecked: it adds no NUL and does not compare the
        // length with the type. That lets a row plant unterminated text or a three-byte dword.
        QCOMPARE(RegSetValueExW(h, w(key), 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                                DWORD(bytes.size())),
                 LONG(ERROR_SUCCESS));
        RegCloseKey(h);
    }
    // count is in UTF-16 units and decides whether the NUL goes along: L"42" with 2 gives four
    // bytes and no NUL, with 3 it would give six.
    static QByteArray units(const wchar_t* text, qsizetype count) {
        return QByteArray(reinterpret_cast<const char*>(text), count * qsizetype(sizeof *text));
    }
    // The width of T sets the length of the value, and the bytes keep the machine's little-endian
    // order: quint32(75) becomes 4B 00 00 00.
    template <typename T> static QByteArray number(T n) {
        return QByteArray(reinterpret_cast<const char*>(&n), sizeof n);
    }

private slots:
    // Runs after a failed test too. Sections are subkeys of root_ and the journal is a value of
    // root_ itself, so deleting the tree takes both.
    void cleanup() { RegDeleteTreeW(HKEY_CURRENT_USER, w(root_)); }

    void programRootIsTheClassicPlace() {
        QCOMPARE(
            RegistryStore().location(),
            QStringLiteral("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\Kestrelbar"));
    }

    void writesLandAsTextValuesEveryReaderSees() {
        RegistryStore store(root_);
        QVERIFY(store.write({{"Settings", QString::fromUtf8("窓X"), "1500"},
                             {"Settings", "DefPage", "3"},
                             {"Page2", "Comment7", "line 1\r\nline 2"},
                             {"Settings", "Folder", ""}}));
        QCOMPARE(rawText("Settings", QString::fromUtf8("窓X")),
                 std::make_pair(DWORD(REG_SZ), QString("1500")));
        QCOMPARE(rawText("Page2", "Comment7").second, QString("line 1\r\nline 2"));
        // Nothing of the journal is left once the values are in.
        QCOMPARE(raw(root_, "Journal").first, DWORD(0));
        // A second store (another running copy) reads what the first wrote, at once.
        RegistryStore other(root_);
        QCOMPARE(other.read("Settings", "DefPage"), std::optional<QString>("3"));
        // An empty value is present and reads as an empty string; a missing value and a missing
        // section both read as nullopt.
        QCOMPARE(other.read("Settings", "Folder"), std::optional<QString>(QString()));
        QCOMPARE(other.read("Settings", "Key"), std::nullopt);
        QCOMPARE(other.read("Page9", "AppName1"), std::nullopt);
        // A later write replaces the value.
        QVERIFY(other.write({{"Settings", "DefPage", "4"}}));
        // This store wrote "3" itself, so a copy kept in memory would show up here as "3".
        QCOMPARE(store.read("Settings", "DefPage"), std::optional<QString>("4"));
    }

    // A store left by another program, by regedit or a .reg file.
    void valuesOfEveryTypeAreRead_data() {
        QTest::addColumn<DWORD>("type");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // An opaque value exists but has no reading as text; the row's text column is then not
        // compared.
        QTest::addColumn<bool>("opaque");
        QTest::newRow("text without its NUL") << DWORD(REG_SZ) << units(L"42", 2) << "42" << false;
        // The count of 13 is the 12 characters plus the NUL, which must not turn up in the text.
        QTest::newRow("expandable, unexpanded")
            << DWORD(REG_EXPAND_SZ) << units(L"%TEMP%\\skin\\", 13) << "%TEMP%\\skin\\" << false;
        QTest::newRow("dword") << DWORD(REG_DWORD) << number(quint32(1500)) << "1500" << false;
        // 0x8000000F is 2147483648 + 15; read as a signed number it would come out negative.
        QTest::newRow("dword, top bit")
            << DWORD(REG_DWORD) << number(quint32(0x8000000F)) << "2147483663" << false;
        // The highest byte comes first, so this is 255; in little-endian order it would be
        // 4278190080. The explicit length is needed because the literal starts with NULs.
        QTest::newRow("big-endian dword")
            << DWORD(REG_DWORD_BIG_ENDIAN) << QByteArray("\0\0\0\xFF", 4) << "255" << false;
        // 2 to the power of 40 has only zeros in its low 32 bits, so a reading cut to a dword
        // would give "0".
        QTest::newRow("qword") << DWORD(REG_QWORD) << number(quint64(1) << 40) << "1099511627776"
                               << false;
        QTest::newRow("binary") << DWORD(REG_BINARY) << QByteArray("\1\0", 2) << QString() << true;
        QTest::newRow("one zero byte")
            << DWORD(REG_BINARY) << QByteArray("\0", 1) << QString() << true;
        QTest::newRow("dword of three bytes")
            << DWORD(REG_DWORD) << QByteArray("\1\0\0", 3) << QString() << true;
    }
    void valuesOfEveryTypeAreRead() {
        QFETCH(DWORD, type);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(bool, opaque);
        setRaw(root_ + QStringLiteral("\\Settings"), "FormTopMost", type, bytes);
        RegistryStore store(root_);
        // An opaque value gives nullopt just as a missing one does; only lastReadFoundOpaque tells
        // them apart.
        QCOMPARE(store.read("Settings", "FormTopMost"),
                 opaque ? std::nullopt : std::optional<QString>(text));
        QCOMPARE(store.lastReadFoundOpaque(), opaque);
        // The flag speaks of the latest read alone, so reading a missing value after an opaque one
        // must clear it.
        QCOMPARE(store.read("Settings", "Key"), std::nullopt);
        QVERIFY(!store.lastReadFoundOpaque());
    }

    // A save writes text, over a number too; binary data is replaced only by a save that
    // changes what it read as.
    void savesKeepDataTheyDidNotChange() {
        const QString section = root_ + QStringLiteral("\\Settings");
        setRaw(section, "FormTopMost", REG_BINARY, QByteArray("\1", 1));
        setRaw(section, "CheckInterval", REG_DWORD, number(quint32(75)));
        SettingsStore store(std::make_unique<RegistryStore>(root_));
        // The binary value cannot be read as text, so the default 0 stands in for it; the dword
        // gives its own 75, not the default 50.
        QCOMPARE(store.read("Settings", "FormTopMost", 0), QStringLiteral("0"));
        QCOMPARE(store.read("Settings", "CheckInterval", 50), QStringLiteral("75"));
        {
            // The inner scope ends the action before the raw checks look at the registry.
            StoreAction ok(store);
            store.write("Settings", "FormTopMost", "0");
            store.write("Settings", "CheckInterval", "75");
        }
        // Both writes repeat what was read, yet only the binary value keeps its type and its byte
        // 01; the number turns into text.
        QCOMPARE(raw(section, "FormTopMost"), std::make_pair(DWORD(REG_BINARY), QByteArray("\1")));
        QCOMPARE(rawText("Settings", "CheckInterval"),
                 std::make_pair(DWORD(REG_SZ), QString("75")));
        QVERIFY(store.write("Settings", "FormTopMost", "1"));
        QCOMPARE(rawText("Settings", "FormTopMost"), std::make_pair(DWORD(REG_SZ), QString("1")));
    }

    // A journal left by a program killed in a save is applied when the store is opened, before
    // the first read; one that is not whole is dropped and touches nothing.
    void journalLeftBehindIsFinishedAtOpen() {
        RegistryStore first(root_);
        QVERIFY(first.write({{"Page1", "AppName1", "old"}, {"Page1", "AppPath1", "old"}}));
        const QByteArray journal = encodeJournal({{"Page1", "AppName1", "new"},
                                                  {"Page1", "AppPath1", "new"},
                                                  {"Page4", "Comment2", "x"}});
        // One byte short, the journal is no longer whole. It is planted after the first store was
        // opened, so only a later opening can meet it.
        setRaw(root_, "Journal", REG_BINARY, journal.left(journal.size() - 1));
        {
            RegistryStore damaged(root_);
            QCOMPARE(damaged.read("Page1", "AppName1"), std::optional<QString>("old"));
            QCOMPARE(raw(root_, "Journal").first, DWORD(0));
        }
        setRaw(root_, "Journal", REG_BINARY, journal);
        RegistryStore next(root_);
        QCOMPARE(next.read("Page1", "AppName1"), std::optional<QString>("new"));
        QCOMPARE(next.read("Page1", "AppPath1"), std::optional<QString>("new"));
        // Page4 did not exist before, so finishing the journal has to create the section as well.
        QCOMPARE(next.read("Page4", "Comment2"), std::optional<QString>("x"));
        QCOMPARE(raw(root_, "Journal").first, DWORD(0));
    }

    // A value the registry refuses half-way (here a section name beyond its 255 characters)
    // leaves every value of the action as it was, and no journal behind.
    void refusedWriteChangesNothing() {
        RegistryStore store(root_);
        QVERIFY(store.write({{"Page1", "AppName1", "old"}}));
        // The bad section comes last, after two entries the registry would accept. AppName1 must
        // read "old" again, and AppPath1, which did not exist, must be absent rather than empty.
        QVERIFY(!store.write({{"Page1", "AppName1", "new"},
                              {"Page1", "AppPath1", "new"},
                              {QString(300, QLatin1Char('P')), "Comment1", "new"}}));
        QCOMPARE(store.read("Page1", "AppName1"), std::optional<QString>("old"));
        QCOMPARE(store.read("Page1", "AppPath1"), std::nullopt);
        QCOMPARE(raw(root_, "Journal").first, DWORD(0));
        // Opening applies a whole journal, so a leftover one would bring "new" back here.
        RegistryStore next(root_);
        QCOMPARE(next.read("Page1", "AppName1"), std::optional<QString>("old"));
    }

    void longValuesRoundTrip() {
        RegistryStore store(root_);
        // 70000 units are 140000 bytes, more than raw could fetch, so the check goes through the
        // store's own read. Two such values also make the action's journal long.
        const QString big(70000, QChar(u'あ'));
        QVERIFY(store.write({{"Page1", "Comment1", big}, {"Page1", "AppName1", big}}));
        QCOMPARE(store.read("Page1", "Comment1"), std::optional<QString>(big));
    }
};

QTEST_GUILESS_MAIN(TestRegistryStore)
#include "test_registry_store.moc"
