#include "base/value_conv.h"

#include "system/narrow_codepage.h"

#include <cmath>
#include <limits>

namespace kb {

namespace {

// Blanks, tabs and line feeds; a carriage return ends a number like any other character.
bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n';
}

int digitValue(QChar c, int radix) {
    int v = -1;
    if (c >= u'0' && c <= u'9')
        v = c.unicode() - u'0';
    else if (c >= u'a' && c <= u'f')
        v = c.unicode() - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        v = c.unicode() - u'A' + 10;
    return v < radix ? v : -1;
}

// Reads characters one at a time, skipping blanks when asked to.
class Reader {
public:
    Reader(QStringView text, bool skipBlanks) : text_(text), skip_(skipBlanks) { settle(); }
    bool atEnd() const { return pos_ >= text_.size(); }
    QChar peek() const { return atEnd() ? QChar() : text_.at(pos_); }
    void next() {
        ++pos_;
        settle();
    }

private:
    void settle() {
        while (skip_ && pos_ < text_.size() && isBlank(text_.at(pos_)))
            ++pos_;
    }
    QStringView text_;
    bool skip_;
    qsizetype pos_ = 0;
};

struct Parsed {
    double value = 0;
    bool number = false;   // at least one digit was read
    bool complete = false; // nothing followed the number
};

double radixValue(Reader& r, int radix, bool& any) {
    double v = 0;
    for (int d; !r.atEnd() && (d = digitValue(r.peek(), radix)) >= 0; r.next()) {
        v = v * radix + d;
        any = true;
    }
    // Values that fit a 16- or a 32-bit word are read as signed words of that size.
    if (v <= 0xFFFF) return v >= 0x8000 ? v - 0x10000 : v;
    if (v <= 0xFFFFFFFFu) return v >= 2147483648.0 ? v - 4294967296.0 : v;
    return v;
}

Parsed parse(QStringView text, bool skipBlanks) {
    Reader r(text, skipBlanks);
    Parsed p;
    if (r.peek() == u'&') {
        r.next();
        QChar kind = r.peek().toUpper();
        int radix = kind == u'H' ? 16 : kind == u'O' ? 8 : 0;
        if (radix == 0) return p;
        r.next();
        p.value = radixValue(r, radix, p.number);
        p.complete = p.number && r.atEnd();
        return p;
    }
    QString digits;
    if (r.peek() == u'+' || r.peek() == u'-') {
        digits += r.peek();
        r.next();
    }
    auto readDigits = [&] {
        bool any = false;
        while (!r.atEnd() && r.peek().isDigit() && r.peek().unicode() < 128) {
            digits += r.peek();
            r.next();
            any = true;
        }
        return any;
    };
    bool any = readDigits();
    if (r.peek() == u'.') {
        digits += u'.';
        r.next();
        any = readDigits() || any;
    }
    if (!any) return p;
    p.number = true;
    bool danglingExponent = false;
    QChar e = r.peek().toUpper();
    if (e == u'E' || e == u'D') {
        QString exponent = QStringLiteral("e");
        r.next();
        if (r.peek() == u'+' || r.peek() == u'-') {
            exponent += r.peek();
            r.next();
        }
        qsizetype before = digits.size();
        QString saved = digits;
        if (readDigits()) {
            QString expDigits = digits.mid(before);
            digits = saved + exponent + expDigits;
        } else {
            danglingExponent = true; // "1E" reads as 1, but is no whole number
        }
    }
    bool ok = false;
    p.value = digits.toDouble(&ok);
    if (!ok) // only an overflowing exponent gets here
        p.value = digits.startsWith(u'-') ? -HUGE_VAL : HUGE_VAL;
    p.complete = r.atEnd() && !danglingExponent;
    return p;
}

QStringView trimmed(QStringView text) {
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.mid(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

template <typename Int> std::optional<Int> roundTo(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    double r = std::nearbyint(value); // the default rounding mode sends halves to even
    if (r < std::numeric_limits<Int>::min() || r > std::numeric_limits<Int>::max())
        return std::nullopt;
    return static_cast<Int>(r);
}

} // namespace

double leadingNumber(QStringView text) {
    return parse(text, true).value;
}

std::optional<std::int16_t> roundTo16(double value) {
    return roundTo<std::int16_t>(value);
}
std::optional<std::int32_t> roundTo32(double value) {
    return roundTo<std::int32_t>(value);
}

namespace {

// A plain decimal integer, the form the program itself stores, read without the general
// parser's allocations; anything else (or too long to be exact) goes the general way.
std::optional<double> plainInteger(QStringView text) {
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text.front() == u'-';
    if (negative || (!text.isEmpty() && text.front() == u'+')) i = 1;
    if (text.size() == i || text.size() - i > 15) return std::nullopt;
    std::int64_t v = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        v = v * 10 + (c - u'0');
    }
    const double d = static_cast<double>(v);
    return negative ? -d : d;
}

} // namespace

std::optional<double> strictNumber(QStringView text) {
    if (auto plain = plainInteger(trimmed(text))) return plain;
    Parsed p = parse(trimmed(text), false);
    if (!p.number || !p.complete || !std::isfinite(p.value)) return std::nullopt;
    return p.value;
}

std::optional<std::int16_t> strictInt16(QStringView text) {
    auto n = strictNumber(text);
    return n ? roundTo16(*n) : std::nullopt;
}

std::optional<std::int32_t> strictInt32(QStringView text) {
    auto n = strictNumber(text);
    return n ? roundTo32(*n) : std::nullopt;
}

std::optional<int> characterCode(QStringView text) {
    if (text.isEmpty()) return std::nullopt;
    // The code page keeps ASCII as it is; the hotkey reads its letter this way 20 times a
    // second, and opening a converter costs far more than the rest of the tick.
    if (text.front().unicode() < 0x80) return text.front().unicode();
    qsizetype len = (text.front().isHighSurrogate() && text.size() > 1) ? 2 : 1;
    QByteArray bytes = toNarrow(text.first(len).toString());
    if (bytes.isEmpty()) return std::nullopt;
    auto b0 = static_cast<unsigned char>(bytes.at(0));
    if (bytes.size() == 1) return b0;
    auto b1 = static_cast<unsigned char>(bytes.at(1));
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((b0 << 8) | b1));
}

QString integerText(std::int64_t value) {
    return QString::number(value);
}

QString singleText(float value) {
    if (value == 0) return QStringLiteral("0");
    return QString::number(static_cast<double>(value), 'G', 7);
}

} // namespace kb
