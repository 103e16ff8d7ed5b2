// Conversions of stored text: hand-edited stores hold anything, so each reader's rule is
// pinned down case by case.
#include "base/value_conv.h"

#include <QTest>
#include <cmath>

using namespace kb;

// The lenient reader takes what it can from the start of a text, the strict ones accept a whole
// number or nothing; many texts appear in both tables to pin down that difference.
class TestValueConv : public QObject {
    Q_OBJECT
private slots:
    // leadingNumber() has no failure result: it reads as far as the text makes a number, ignores
    // the rest and gives 0 when nothing can be read.
    void leadingNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("word") << "abc" << 0.0;
        QTest::newRow("digits") << "42" << 42.0;
        QTest::newRow("trailing text") << "12abc" << 12.0;
        QTest::newRow("minus") << "-300" << -300.0;
        QTest::newRow("plus") << "+7" << 7.0;
        QTest::newRow("sign alone") << "-" << 0.0;
        QTest::newRow("point") << "2.5" << 2.5;
        QTest::newRow("point first") << ".5" << 0.5;
        QTest::newRow("point last") << "3." << 3.0;
        QTest::newRow("point alone") << "." << 0.0;
        QTest::newRow("second point ends") << "1.2.3" << 1.2;
        // Only the point separates decimals, whatever the user's locale, so reading stops at the
        // comma.
        QTest::newRow("comma is no separator") << "1,5" << 1.0;
        QTest::newRow("exponent") << "1.5E3" << 1500.0;
        QTest::newRow("exponent lower") << "2e-2" << 0.02;
        // D marks an exponent just as E does: 3 * 10^2 = 300.
        QTest::newRow("exponent D") << "3D2" << 300.0;
        // An exponent mark without digits after it is ignored and the number before it stands.
        QTest::newRow("dangling exponent") << "7E" << 7.0;
        QTest::newRow("exponent sign only") << "7E+" << 7.0;
        // Blanks are skipped even between digits, so the text is read as "12.5". Tabs and line
        // feeds are skipped too, while a carriage return ends the number.
        QTest::newRow("blanks inside") << " 1 2 . 5 " << 12.5;
        QTest::newRow("tabs and line feeds") << "\t-\n4\t2" << -42.0;
        QTest::newRow("carriage return ends") << "4\r2" << 4.0;
        QTest::newRow("hex") << "&H1F" << 31.0;
        QTest::newRow("hex lower") << "&hff" << 255.0;
        // Up to 16 bits the digits are taken as a signed 16-bit value: 65535 - 65536 = -1. One
        // digit more, as in &H10000, and the value is read as 32 bits and stays positive.
        QTest::newRow("hex 16-bit word") << "&HFFFF" << -1.0;
        QTest::newRow("hex 8000") << "&H8000" << -32768.0;
        QTest::newRow("hex beyond 16 bits") << "&H10000" << 65536.0;
        // The same rule at 32 bits: 2147483663 - 4294967296 = -2147483633.
        QTest::newRow("hex button face") << "&H8000000F" << -2147483633.0;
        QTest::newRow("hex stops at non-digit") << "&H1G" << 1.0;
        QTest::newRow("hex without digits") << "&H" << 0.0;
        QTest::newRow("octal") << "&O17" << 15.0;
        QTest::newRow("octal stops at 8") << "&O78" << 7.0;
        // An ampersand must be followed by H or O; after another letter the digit behind it is not
        // looked at.
        QTest::newRow("ampersand alone") << "&X1" << 0.0;
        QTest::newRow("full-width digit") << QString::fromUtf8("１") << 0.0;
        // A value too large for a double becomes infinity with its sign, not an error; roundTo16()
        // and roundTo32() then refuse it.
        QTest::newRow("huge") << "1E400" << HUGE_VAL;
        QTest::newRow("huge negative") << "-1E400" << -HUGE_VAL;
    }
    void leadingNumber() {
        QFETCH(QString, text);
        QFETCH(double, value);
        // QCOMPARE allows doubles a tiny relative difference, so results such as 0.02 need not
        // match to the last bit.
        QCOMPARE(kb::leadingNumber(text), value);
    }

    // Halves go to the even neighbour, and the range is checked after rounding. So 32767.5 becomes
    // 32768 and no longer fits 16 bits, while -32768.5 becomes -32768 and just does.
    void rounding_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("to16");    // INT_MIN: does not fit
        QTest::addColumn<qint64>("to32"); // INT64_MIN: does not fit
        // Both markers lie outside the range of the type they stand for, so no real result can be
        // mistaken for "does not fit".
        const int no16 = INT_MIN;
        const qint64 no32 = std::numeric_limits<qint64>::min();
        QTest::newRow("2.5 to even") << 2.5 << 2 << qint64(2);
        QTest::newRow("3.5 to even") << 3.5 << 4 << qint64(4);
        QTest::newRow("-2.5 to even") << -2.5 << -2 << qint64(-2);
        QTest::newRow("0.5") << 0.5 << 0 << qint64(0);
        QTest::newRow("2.6") << 2.6 << 3 << qint64(3);
        QTest::newRow("16-bit top") << 32767.0 << 32767 << qint64(32767);
        QTest::newRow("16-bit top half up") << 32767.5 << no16 << qint64(32768);
        QTest::newRow("16-bit bottom half") << -32768.5 << -32768 << qint64(-32768);
        QTest::newRow("16-bit over") << 32768.0 << no16 << qint64(32768);
        QTest::newRow("99999") << 99999.0 << no16 << qint64(99999);
        QTest::newRow("32-bit top") << 2147483647.0 << no16 << qint64(2147483647);
        QTest::newRow("32-bit over") << 2147483648.0 << no16 << no32;
        QTest::newRow("32-bit bottom") << -2147483648.0 << no16 << qint64(-2147483648LL);
        QTest::newRow("infinite") << HUGE_VAL << no16 << no32;
    }
    void rounding() {
        QFETCH(double, value);
        QFETCH(int, to16);
        QFETCH(qint64, to32);
        // The empty result is turned into the row's marker, so one comparison covers both the
        // value and the refusal.
        auto r16 = roundTo16(value);
        QCOMPARE(r16 ? int(*r16) : INT_MIN, to16);
        auto r32 = roundTo32(value);
        QCOMPARE(r32 ? qint64(*r32) : std::numeric_limits<qint64>::min(), to32);
    }

    // The whole text must be a number, apart from blanks around it; otherwise there is no result.
    // The value column means nothing in rows where ok is false.
    void strict_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blanks only") << "  " << false << 0.0;
        QTest::newRow("zero") << "0" << true << 0.0;
        QTest::newRow("one") << "1" << true << 1.0;
        QTest::newRow("blanks around") << "  50\t" << true << 50.0;
        QTest::newRow("trailing text") << "50ms" << false << 0.0;
        // leadingNumber() would skip this blank and read 50; here it makes the text invalid.
        QTest::newRow("blank inside") << "5 0" << false << 0.0;
        QTest::newRow("word") << "abc" << false << 0.0;
        QTest::newRow("negative fraction") << "-2.5" << true << -2.5;
        QTest::newRow("exponent") << "1E2" << true << 100.0;
        QTest::newRow("dangling exponent") << "1E" << false << 0.0;
        QTest::newRow("sign alone") << "-" << false << 0.0;
        QTest::newRow("plus alone") << "+" << false << 0.0;
        QTest::newRow("plus integer") << "+7" << true << 7.0;
        QTest::newRow("negative integer") << "-300" << true << -300.0;
        QTest::newRow("leading zeros") << "007" << true << 7.0;
        // Still below 2^53, so a double holds every digit exactly.
        QTest::newRow("sixteen digits") << "1234567890123456" << true << 1234567890123456.0;
        QTest::newRow("full-width digit") << QString::fromUtf8("１") << false << 0.0;
        QTest::newRow("hex") << "&H10" << true << 16.0;
        QTest::newRow("hex empty") << "&H" << false << 0.0;
        // Refused here, whereas leadingNumber() returns infinity for the same text.
        QTest::newRow("overflow") << "1E400" << false << 0.0;
    }
    void strict() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        auto n = strictNumber(text);
        QCOMPARE(n.has_value(), ok);
        // The optional may be read only when it holds a value, which the comparison above has just
        // confirmed for these rows.
        if (ok) QCOMPARE(*n, value);
    }

    // Both integer readers add rounding and a range check to the strict reading: "-3.5" goes to
    // the even -4, 40000 is above 32767 and so fits only 32 bits, and 3000000000 fits neither.
    void strictIntegers() {
        QCOMPARE(strictInt16(u"2.5"), std::optional<std::int16_t>(2));
        QCOMPARE(strictInt16(u"-3.5"), std::optional<std::int16_t>(-4));
        QVERIFY(!strictInt16(u"40000"));
        QCOMPARE(strictInt32(u"40000"), std::optional<std::int32_t>(40000));
        QVERIFY(!strictInt32(u"3000000000"));
        QVERIFY(!strictInt16(u"x"));
        QVERIFY(!strictInt32(u""));
    }

    // The code is that of the first character in the Japanese code page, and later characters are
    // ignored. Two-byte codes are taken as signed 16-bit values and come out negative: 0x82A0 is
    // 33440, and 33440 - 65536 = -32096.
    void characterCode_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code"); // -100000: conversion error
        QTest::newRow("empty") << "" << -100000;
        QTest::newRow("letter") << "M" << 0x4D;
        QTest::newRow("first of several") << "mq" << 0x6D;
        QTest::newRow("backslash stays") << "\\" << 0x5C;
        QTest::newRow("tilde stays") << "~" << 0x7E;
        QTest::newRow("hiragana a") << QString::fromUtf8("あ") << int(std::int16_t(0x82A0));
        QTest::newRow("kanji window") << QString::fromUtf8("窓") << int(std::int16_t(0x918B));
        // A single-byte code stays positive even above 0x7F: 0xB1 is 177.
        QTest::newRow("half-width katakana") << QString::fromUtf8("ｱ") << 0xB1;
        // A character the code page lacks gives the code of a question mark, not the conversion
        // error, which is left to the empty text.
        QTest::newRow("not in the page") << QString::fromUtf8("€x") << int('?');
    }
    void characterCode() {
        QFETCH(QString, text);
        QFETCH(int, code);
        auto c = kb::characterCode(text);
        QCOMPARE(c ? *c : -100000, code);
    }

    void integerText_data() {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0";
        QTest::newRow("positive") << qint64(17) << "17";
        QTest::newRow("negative") << qint64(-300) << "-300";
        QTest::newRow("button face") << qint64(-2147483633) << "-2147483633";
    }
    void integerText() {
        QFETCH(qint64, value);
        QFETCH(QString, text);
        QCOMPARE(kb::integerText(value), text);
    }

    // At most seven significant digits are written and trailing zeros are dropped. A number with
    // more than seven digits before the point changes to exponent form, with a signed exponent of
    // at least two digits.
    void singleText_data() {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0f << "0";
        // The sign of a negative zero is not written.
        QTest::newRow("negative zero") << -0.0f << "0";
        QTest::newRow("whole") << -300.0f << "-300";
        QTest::newRow("twips") << 14985.0f << "14985";
        QTest::newRow("fraction") << 1234.5f << "1234.5";
        // The float nearest to 0.1 is slightly larger; rounding to seven digits hides the
        // difference.
        QTest::newRow("tenth") << 0.1f << "0.1";
        QTest::newRow("seven digits") << 1234567.0f << "1234567";
        // 1.2345678 is rounded to the seven digits 1.234568 before the exponent is added.
        QTest::newRow("eight digits") << 12345678.0f << "1.234568E+07";
        QTest::newRow("ten million") << 1.0e7f << "1E+07";
        QTest::newRow("small") << 0.00001f << "1E-05";
        QTest::newRow("rounded to seven") << 3.14159265f << "3.141593";
    }
    void singleText() {
        QFETCH(float, value);
        QFETCH(QString, text);
        QCOMPARE(kb::singleText(value), text);
    }
};

// No application object is created, so the conversions have to work without one.
QTEST_APPLESS_MAIN(TestValueConv)
#include "test_value_conv.moc"
