// The registry store against the real registry (Wine's here), under a key of the test's own
// that is deleted afterwards.
#include "platform/win/registry_store_win.h"

#include <QCoreApplication>
#include <QTest>

#include <windows.h>

using namespace kb;

class TestRegistryStore : public QObject {
    Q_OBJECT
    QString root_ = QStringLiteral("Software\\Kestrelbar tests\\%1").arg(GetCurrentProcessId());

    // The value as any other program reads it: its type and text.
    std::pair<DWORD, QString> raw(const QString& section, const QString& key) {
        const QString path = root_ + QLatin1Char('\\') + section;
        wchar_t buffer[256] = {};
        DWORD type = 0, size = sizeof buffer;
        if (RegGetValueW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t*>(path.utf16()),
                         reinterpret_cast<const wchar_t*>(key.utf16()), RRF_RT_ANY, &type, buffer,
                         &size) != ERROR_SUCCESS)
            return {0, QString()};
        return {type, QString::fromWCharArray(buffer)};
    }

private slots:
    void cleanup() {
        RegDeleteTreeW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t*>(root_.utf16()));
    }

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
        QCOMPARE(raw("Settings", QString::fromUtf8("窓X")),
                 std::make_pair(DWORD(REG_SZ), QString("1500")));
        QCOMPARE(raw("Page2", "Comment7").second, QString("line 1\r\nline 2"));
        // A second store (another running copy) reads what the first wrote, at once.
        RegistryStore other(root_);
        QCOMPARE(other.read("Settings", "DefPage"), std::optional<QString>("3"));
        QCOMPARE(other.read("Settings", "Folder"), std::optional<QString>(QString()));
        QCOMPARE(other.read("Settings", "Key"), std::nullopt);
        QCOMPARE(other.read("Page9", "AppName1"), std::nullopt);
        // A later write replaces the value.
        QVERIFY(other.write({{"Settings", "DefPage", "4"}}));
        QCOMPARE(store.read("Settings", "DefPage"), std::optional<QString>("4"));
        qInfo("transacted: %s", store.lastWriteTransacted() ? "yes" : "no");
    }

    void valuesWrittenByOthersAreRead() {
        // A store left by another program, or by regedit: a value stored without its
        // terminating NUL, an expandable string, and a number, which is no text.
        RegistryStore store(root_);
        QVERIFY(store.write({{"Settings", "Key", "M"}}));
        HKEY h = nullptr;
        const QString path = root_ + QStringLiteral("\\Settings");
        QCOMPARE(RegOpenKeyExW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t*>(path.utf16()), 0,
                               KEY_SET_VALUE, &h),
                 LONG(ERROR_SUCCESS));
        const wchar_t bare[] = {L'4', L'2'};
        RegSetValueExW(h, L"CheckInterval", 0, REG_SZ, reinterpret_cast<const BYTE*>(bare),
                       sizeof bare);
        const wchar_t expand[] = L"%TEMP%\\skin\\";
        RegSetValueExW(h, L"Folder", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(expand),
                       sizeof expand);
        const DWORD number = 1;
        RegSetValueExW(h, L"FormTopMost", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                       sizeof number);
        RegCloseKey(h);
        QCOMPARE(store.read("Settings", "CheckInterval"), std::optional<QString>("42"));
        QCOMPARE(store.read("Settings", "Folder"), std::optional<QString>("%TEMP%\\skin\\"));
        QCOMPARE(store.read("Settings", "FormTopMost"), std::nullopt);
    }

    void longValuesRoundTrip() {
        RegistryStore store(root_);
        const QString big(70000, QChar(u'あ'));
        QVERIFY(store.write({{"Page1", "Comment1", big}}));
        QCOMPARE(store.read("Page1", "Comment1"), std::optional<QString>(big));
    }
};

QTEST_GUILESS_MAIN(TestRegistryStore)
#include "test_registry_store.moc"
