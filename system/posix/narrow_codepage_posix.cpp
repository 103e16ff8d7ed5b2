#include "system/narrow_codepage.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace kb {

namespace {

// glibc's "CP932" keeps 0x5C as the backslash and 0x7E as the tilde, where "SHIFT_JIS" turns
// them into the yen sign and the overline, which would break every path.
constexpr const char* kCodePage = "CP932";

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    // Converts one step; returns false on an invalid or incomplete sequence at `in`.
    bool step(char*& in, size_t& inLeft, char*& out, size_t& outLeft) {
        return iconv(cd_, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1);
    }
    void reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

private:
    iconv_t cd_;
};

// The page keeps ASCII as it is. Most texts are ASCII alone (the tray's tip, a skin's keys),
// and they need no converter: the first one opened maps in the system's conversion modules.
bool isAscii(QStringView text) {
    for (QChar c : text)
        if (c.unicode() >= 0x80) return false;
    return true;
}

bool isAscii(QByteArrayView bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

} // namespace

QByteArray toNarrow(const QString& text) {
    if (isAscii(QStringView(text))) return text.toLatin1();
    Converter conv(kCodePage, "UTF-16LE");
    if (!conv.ok()) return text.toLatin1();
    QByteArray result;
    result.reserve(text.size() * 2);
    // One code point at a time, so that a character the page lacks becomes '?' alone.
    for (qsizetype i = 0; i < text.size();) {
        qsizetype len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        QByteArray utf16(reinterpret_cast<const char*>(text.constData() + i), len * 2);
        char buf[8];
        char* in = utf16.data();
        size_t inLeft = utf16.size();
        char* out = buf;
        size_t outLeft = sizeof buf;
        if (conv.step(in, inLeft, out, outLeft) && inLeft == 0)
            result.append(buf, out - buf);
        else {
            conv.reset();
            result.append('?');
        }
        i += len;
    }
    return result;
}

QString fromNarrow(const QByteArray& bytes) {
    if (isAscii(QByteArrayView(bytes))) return QString::fromLatin1(bytes);
    Converter conv("UTF-16LE", kCodePage);
    if (!conv.ok()) return QString::fromLatin1(bytes);
    QString result;
    std::vector<char> buf(bytes.size() * 4 + 8);
    QByteArray copy = bytes;
    char* in = copy.data();
    size_t inLeft = copy.size();
    while (inLeft > 0) {
        char* out = buf.data();
        size_t outLeft = buf.size();
        bool ok = conv.step(in, inLeft, out, outLeft);
        result.append(QString::fromUtf16(reinterpret_cast<const char16_t*>(buf.data()),
                                         (out - buf.data()) / 2));
        if (!ok) {
            // An invalid or truncated sequence: replace one byte and go on after it.
            conv.reset();
            result.append(QChar::ReplacementCharacter);
            ++in;
            --inLeft;
        }
    }
    return result;
}

} // namespace kb
