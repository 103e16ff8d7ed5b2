// The journal that carries one action's values through a kill: every text comes back exactly,
// and bytes that are not a whole journal are refused rather than half applied.
#include "base/store_journal.h"

#include <QTest>

using kb::StoreWrite;

Q_DECLARE_METATYPE(QList<StoreWrite>)

class TestStoreJournal : public QObject {
    Q_OBJECT

    static QList<StoreWrite> action() {
        return {{"Page3", "AppName7", QString::fromUtf8("𠮷野家 🍣")},
                {"Page3", "Comment7", "line 1\r\nline 2"},
                {"Settings", QString::fromUtf8("窓X"), ""},
                {"Settings", "Folder", QString(QChar(0)) + "after a NUL"}};
    }

private slots:
    void valuesComeBackExactly_data() {
        QTest::addColumn<QList<StoreWrite>>("writes");
        QTest::newRow("an action") << action();
        QTest::newRow("nothing") << QList<StoreWrite>();
        QTest::newRow("a long name")
            << QList<StoreWrite>{{"Page1", "AppName1", QString(70000, u'あ')}};
    }
    void valuesComeBackExactly() {
        QFETCH(QList<StoreWrite>, writes);
        const std::optional<QList<StoreWrite>> back = kb::decodeJournal(kb::encodeJournal(writes));
        QVERIFY(back);
        QCOMPARE(back->size(), writes.size());
        for (qsizetype i = 0; i < writes.size(); ++i) {
            QCOMPARE(back->at(i).section, writes[i].section);
            QCOMPARE(back->at(i).key, writes[i].key);
            QCOMPARE(back->at(i).value, writes[i].value);
        }
    }

    void partsOfAJournalAreRefused() {
        const QByteArray whole = kb::encodeJournal(action());
        // Every shorter piece, and the whole with a byte more, is not a journal.
        for (qsizetype n = 0; n < whole.size(); ++n)
            QVERIFY2(!kb::decodeJournal(whole.left(n)), qPrintable(QString::number(n)));
        QVERIFY(!kb::decodeJournal(whole + '\0'));
        QByteArray otherMagic = whole;
        otherMagic[3] = '2';
        QVERIFY(!kb::decodeJournal(otherMagic));
        // A count far beyond the bytes there are.
        QByteArray huge = whole;
        huge[4] = huge[5] = huge[6] = huge[7] = char(0xFF);
        QVERIFY(!kb::decodeJournal(huge));
        QByteArray longText = kb::encodeJournal({{"S", "K", "v"}});
        longText[8] = char(0xFF);
        longText[11] = char(0x7F);
        QVERIFY(!kb::decodeJournal(longText));
    }
};

QTEST_GUILESS_MAIN(TestStoreJournal)
#include "test_store_journal.moc"
