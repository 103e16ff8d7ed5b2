// What the store means whatever keeps it: missing and empty keys, defaults, one action's
// writes landing together, and values written by another store object seen by the next read.
// It runs on this system's own backend.
#include "base/settings_store.h"
#include "tests/support/test_store_backend.h"

#include <QTemporaryDir>
#include <QTest>

using kb::SettingsStore;
using kb::StoreAction;

class TestStoreBehaviour : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir_;

private slots:
    void init() { dir_ = std::make_unique<QTemporaryDir>(); }

    void missingAndEmpty() {
        SettingsStore store(kb::makeTestBackend(*dir_));
        QCOMPARE(store.read("Settings", "DefPage"), QString());
        QCOMPARE(store.read("Settings", "Key", "M"), QStringLiteral("M"));
        QCOMPARE(store.read("Page1", "BtnColor1", -1), QStringLiteral("-1"));
        QVERIFY(store.write("Settings", "Key", ""));
        // Present with the empty text is not missing: the default does not apply.
        QCOMPARE(store.read("Settings", "Key", "M"), QString());
        SettingsStore other(kb::makeTestBackend(*dir_));
        QCOMPARE(other.read("Settings", "Key", "M"), QString());
    }

    void valuesKeptExactly_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("window key") << "Settings" << QString::fromUtf8("窓X") << "-300";
        QTest::newRow("CR LF") << "Page3"
                               << "Comment7"
                               << "line 1\r\nline 2\r\n\r\n";
        QTest::newRow("outside the BMP") << "Page1"
                                         << "AppName1" << QString::fromUtf8("𠮷野家 🍣 ①");
        QTest::newRow("separators and quotes") << "Page1"
                                               << "AppPath3"
                                               << "x=1; y=\"2\", z";
        QTest::newRow("outer blanks and a tab") << "Page1"
                                                << "Comment5"
                                                << "  \tspaced  ";
        QTest::newRow("leading at") << "Page1"
                                    << "Comment4"
                                    << "@Invalid()";
    }
    void valuesKeptExactly() {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        {
            SettingsStore store(kb::makeTestBackend(*dir_));
            QVERIFY(store.write(section, key, value));
        }
        SettingsStore again(kb::makeTestBackend(*dir_));
        QCOMPARE(again.read(section, key), value);
    }

    // Another store object stands for another running copy: its writes are seen by the next
    // read here, with nothing to tell.
    void otherWriterSeenByNextRead() {
        SettingsStore mine(kb::makeTestBackend(*dir_));
        SettingsStore theirs(kb::makeTestBackend(*dir_));
        QVERIFY(mine.write("Settings", "CheckInterval", "50"));
        QCOMPARE(theirs.read("Settings", "CheckInterval"), QStringLiteral("50"));
        QVERIFY(theirs.write("Settings", "CheckInterval", "75"));
        QCOMPARE(mine.read("Settings", "CheckInterval"), QStringLiteral("75"));
        QVERIFY(theirs.write("Page2", "AppName1", "two"));
        QCOMPARE(mine.read("Page2", "AppName1"), QStringLiteral("two"));
    }

    // An open action's values are seen through its own store at once and by nobody else until
    // it ends; then all of them are, and an inner action joins the outer one.
    void actionLandsWhole() {
        SettingsStore store(kb::makeTestBackend(*dir_));
        SettingsStore other(kb::makeTestBackend(*dir_));
        QVERIFY(store.write("Page1", "AppName1", "old"));
        {
            StoreAction action(store);
            store.write("Page1", "AppName1", "new");
            {
                StoreAction inner(store);
                store.write("Page1", "AppPath1", "/bin/new");
                QVERIFY(inner.finish());
            }
            store.write("Settings", "DefPage", "3");
            QCOMPARE(store.read("Page1", "AppName1"), QStringLiteral("new"));
            QCOMPARE(store.read("Page1", "AppPath1"), QStringLiteral("/bin/new"));
            QCOMPARE(other.read("Page1", "AppName1"), QStringLiteral("old"));
            QCOMPARE(other.read("Page1", "AppPath1", "none"), QStringLiteral("none"));
            QCOMPARE(other.read("Settings", "DefPage", "none"), QStringLiteral("none"));
        }
        QCOMPARE(other.read("Page1", "AppName1"), QStringLiteral("new"));
        QCOMPARE(other.read("Page1", "AppPath1"), QStringLiteral("/bin/new"));
        QCOMPARE(other.read("Settings", "DefPage"), QStringLiteral("3"));
    }

    // The backend is handed one action's values in one call.
    void oneActionIsOneBackendWrite() {
        struct Counting : kb::StoreBackend {
            std::unique_ptr<kb::StoreBackend> inner;
            int writes = 0;
            std::optional<QString> read(const QString& s, const QString& k) override {
                return inner->read(s, k);
            }
            bool write(const QList<kb::StoreWrite>& w) override {
                ++writes;
                return inner->write(w);
            }
            QString location() const override { return inner->location(); }
        };
        auto counting = std::make_unique<Counting>();
        counting->inner = kb::makeTestBackend(*dir_);
        Counting* seen = counting.get();
        SettingsStore store(std::move(counting));
        {
            StoreAction action(store);
            for (const char* key :
                 {"FormTopMost", "Key", "UseCtrlKey", "FunctionKey", "CheckInterval", "Folder"})
                store.write("Settings", key, "1");
        }
        QCOMPARE(seen->writes, 1);
        store.write("Settings", "Key", "Q");
        QCOMPARE(seen->writes, 2);
    }

    // A value a tool stored with no text (binary data) reads as missing; a save that writes
    // back what that read gave leaves it alone, one that changes it replaces it, and the
    // action's other values land either way.
    void dataWithNoTextIsKeptUnlessChanged() {
        struct WithData : kb::StoreBackend {
            std::unique_ptr<kb::StoreBackend> inner;
            QStringList data{"Settings/FormTopMost", "Settings/Key"};
            QList<kb::StoreWrite> written;
            bool opaque = false;
            std::optional<QString> read(const QString& s, const QString& k) override {
                opaque = data.contains(s + '/' + k);
                return opaque ? std::nullopt : inner->read(s, k);
            }
            bool lastReadFoundOpaque() const override { return opaque; }
            bool write(const QList<kb::StoreWrite>& w) override {
                for (const kb::StoreWrite& one : w)
                    data.removeAll(one.section + '/' + one.key);
                written += w;
                return inner->write(w);
            }
            QString location() const override { return inner->location(); }
        };
        auto backend = std::make_unique<WithData>();
        backend->inner = kb::makeTestBackend(*dir_);
        WithData* seen = backend.get();
        SettingsStore store(std::move(backend));
        QCOMPARE(store.read("Settings", "FormTopMost", 0), QStringLiteral("0"));
        QCOMPARE(store.read("Settings", "Key", "M"), QStringLiteral("M"));
        {
            StoreAction ok(store);
            store.write("Settings", "FormTopMost", "0");
            store.write("Settings", "Key", "Q");
            store.write("Settings", "UseCtrlKey", "1");
        }
        QCOMPARE(seen->data, QStringList{"Settings/FormTopMost"});
        QCOMPARE(seen->written.size(), 2);
        QCOMPARE(seen->written[0].key, QStringLiteral("Key"));
        QCOMPARE(store.read("Settings", "Key", "M"), QStringLiteral("Q"));
        // Changed at the next save, it is replaced.
        QCOMPARE(store.read("Settings", "FormTopMost", 0), QStringLiteral("0"));
        QVERIFY(store.write("Settings", "FormTopMost", "1"));
        QVERIFY(seen->data.isEmpty());
        QCOMPARE(store.read("Settings", "FormTopMost", 0), QStringLiteral("1"));
    }
};

QTEST_GUILESS_MAIN(TestStoreBehaviour)
#include "test_store_behaviour.moc"
