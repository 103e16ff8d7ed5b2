// The one rule by which the store, a skin's information, a drop and a desktop entry tell UTF-8
// from the system code page: at each edge of the ranges the lead bytes allow.
#include "formats/utf8.h"

#include <QTest>

using namespace kb;

// Feeds byte strings to isUtf8 and compares each answer with the expected one; Qt Test runs
// strictForms once per row of strictForms_data, so a new case needs only a new row.
class TestUtf8 : public QObject {
    Q_OBJECT
private slots:
    void strictForms_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("utf8");
        QTest::newRow("empty") << QByteArray() << true;
        // The length 3 is needed: without it QByteArray would stop at the NUL and hold only "a".
        QTest::newRow("ascii with a NUL") << QByteArray("a\0b", 3) << true;
        QTest::newRow("two bytes, lowest") << QByteArray("\xC2\x80") << true;
        QTest::newRow("japanese") << QByteArray("\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88") << true;
        QTest::newRow("three bytes, lowest") << QByteArray("\xE0\xA0\x80") << true;
        QTest::newRow("last before surrogates") << QByteArray("\xED\x9F\xBF") << true;
        QTest::newRow("four bytes, lowest") << QByteArray("\xF0\x90\x80\x80") << true;
        QTest::newRow("U+10FFFF") << QByteArray("\xF4\x8F\xBF\xBF") << true;
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF") << true;
        // Would decode to 1 * 64 + 63 = 127, U+007F, which fits in one byte.
        QTest::newRow("overlong two bytes") << QByteArray("\xC1\xBF") << false;
        QTest::newRow("overlong three bytes") << QByteArray("\xE0\x9F\xBF") << false;
        QTest::newRow("overlong four bytes") << QByteArray("\xF0\x8F\xBF\xBF") << false;
        // Decodes to U+D800, one past the U+D7FF accepted above.
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false;
        QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
        QTest::newRow("lead F5") << QByteArray("\xF5\x80\x80\x80") << false;
        QTest::newRow("stray continuation") << QByteArray("a\x80") << false;
        QTest::newRow("cut short at the end") << QByteArray("a\xE3\x83") << false;
        QTest::newRow("continuation missing inside") << QByteArray("\xE3\x41\x86") << false;
        // The same word as the "japanese" row; 0x83 can only continue a sequence, so the first
        // byte already fails.
        QTest::newRow("code page 932") << QByteArray("\x83\x65\x83\x58\x83\x67") << false;
    }
    void strictForms() {
        // Name and type must match the column added above, or the fetch fails at run time.
        QFETCH(QByteArray, bytes);
        QFETCH(bool, utf8);
        QCOMPARE(isUtf8(bytes), utf8);
    }
};

QTEST_MAIN(TestUtf8)
#include "test_utf8.moc"
