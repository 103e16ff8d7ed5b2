// A program killed at every change a save makes to the registry, for each user action that
// writes the store (a button saved with 設定適用, the options' OK, 終了, a drop), and again
// while the next start finishes what the kill left: a reader then finds every action whole,
// at the round before or at the round it was saving, never mixed.
//
// The test starts itself as the writer: `test_store_kills --act ROOT ACTION ROUND KILL_AT`
// opens the store at HKEY_CURRENT_USER\ROOT, runs the action (0 to 3) with the round's values
// and ends itself at once, as a kill would, before the KILL_AT-th change (0: never); its exit
// status is then the number of changes it made.
#include "base/settings_store.h"
#include "platform/win/registry_store_win.h"
#include "tests/support/store_rounds.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <cstring>
#include <windows.h>

using namespace kb;

namespace {

constexpr int kKilled = 99;

int act(const QString& root, int action, int round, int killAt) {
    int changes = 0;
    auto backend = std::make_unique<RegistryStore>(root, [&] {
        if (++changes == killAt) TerminateProcess(GetCurrentProcess(), kKilled);
    });
    SettingsStore store(std::move(backend));
    if (action >= 0) rounds::runAction(store, std::size_t(action), round);
    return changes;
}

} // namespace

class TestStoreKills : public QObject {
    Q_OBJECT
    const QString root_ =
        QStringLiteral("Software\\Kestrelbar tests\\kills %1").arg(GetCurrentProcessId());

    int writer(int action, int round, int killAt) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(),
                {"--act", root_, QString::number(action), QString::number(round),
                 QString::number(killAt)});
        if (!p.waitForFinished(30000)) return -1;
        return p.exitCode();
    }

    // Every key of the action at one round: that round, or -1 when they are mixed.
    int roundOfAction(std::size_t action) {
        SettingsStore store(std::make_unique<RegistryStore>(root_));
        std::optional<long long> seen;
        for (const rounds::KeyAt& k : rounds::actions()[action].keys) {
            const std::optional<long long> r = rounds::roundOf(store.read(k.section, k.key));
            if (!r || (seen && *seen != *r)) return -1;
            seen = r;
        }
        return int(*seen);
    }

    bool journalLeft() {
        DWORD size = 0;
        return RegGetValueW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t*>(root_.utf16()),
                            L"Journal", RRF_RT_ANY, nullptr, nullptr, &size) == ERROR_SUCCESS;
    }

    void startAtRoundOne(std::size_t action) {
        RegDeleteTreeW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t*>(root_.utf16()));
        SettingsStore store(std::make_unique<RegistryStore>(root_));
        rounds::runAction(store, action, 1);
    }

private slots:
    void cleanup() {
        RegDeleteTreeW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t*>(root_.utf16()));
    }

    void everyKillLeavesEachActionWhole_data() {
        QTest::addColumn<int>("action");
        for (std::size_t a = 0; a < rounds::actions().size(); ++a)
            QTest::newRow(rounds::actions()[a].name) << int(a);
    }
    void everyKillLeavesEachActionWhole() {
        QFETCH(int, action);
        startAtRoundOne(std::size_t(action));
        const int changes = writer(action, 2, 0);
        QVERIFY2(changes > 0, "the writer did not run");
        QCOMPARE(roundOfAction(std::size_t(action)), 2);

        QString table;
        int mixed = 0;
        bool restartsKilled = false;
        for (int k = 1; k <= changes; ++k) {
            startAtRoundOne(std::size_t(action));
            QCOMPARE(writer(action, 2, k), kKilled);
            // The first time a journal is left, the next start is itself killed at each change
            // it makes in finishing the save (every later kill leaves the same journal).
            int restartKills = 0;
            if (!restartsKilled && journalLeft()) {
                restartsKilled = true;
                while (writer(-1, 0, restartKills + 1) == kKilled)
                    ++restartKills;
            }
            const int round = roundOfAction(std::size_t(action));
            if (round != 1 && round != 2) ++mixed;
            table += QStringLiteral(" %1:%2").arg(k).arg(round == 1   ? "old"
                                                         : round == 2 ? "new"
                                                                      : "MIXED");
            if (restartKills > 0)
                table += QStringLiteral(" (and at each of the next start's %1 changes)")
                             .arg(restartKills);
        }
        qInfo("%d changes; killed before change%s; mixed %d", changes, qPrintable(table), mixed);
        QCOMPARE(mixed, 0);
    }
};

int main(int argc, char** argv) {
    if (argc == 6 && std::strcmp(argv[1], "--act") == 0)
        return act(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                   std::atoi(argv[5]));
    QCoreApplication app(argc, argv);
    TestStoreKills test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_store_kills.moc"
