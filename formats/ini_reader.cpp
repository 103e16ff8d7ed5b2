#include "formats/ini_reader.h"

#include "formats/regular_file.h"
#include "formats/utf8.h"
#include "system/narrow_codepage.h"

#include <QFile>
#include <QFileInfo>

namespace kb {

namespace {

enum class Encoding { Cp932, Utf8 };

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

QByteArrayView trimmed(QByteArrayView v) {
    while (!v.isEmpty() && isBlank(v.front()))
        v = v.sliced(1);
    while (!v.isEmpty() && (isBlank(v.back()) || v.back() == '\r'))
        v.chop(1);
    return v;
}

QString decode(QByteArrayView bytes, Encoding enc) {
    if (enc == Encoding::Utf8) return QString::fromUtf8(bytes);
    return fromNarrow(bytes.toByteArray());
}

// The longest head of `v` of at most `limit` bytes that ends on a character boundary.
QByteArrayView cutAt(QByteArrayView v, qsizetype limit, Encoding enc) {
    if (v.size() <= limit) return v;
    qsizetype end = 0;
    if (enc == Encoding::Utf8) {
        end = limit;
        // Back off continuation bytes so that the character at the cut is dropped whole.
        while (end > 0 && (static_cast<unsigned char>(v[end]) & 0xC0) == 0x80)
            --end;
    } else {
        for (qsizetype i = 0; i < v.size();) {
            qsizetype step = isLeadByte(static_cast<unsigned char>(v[i])) ? 2 : 1;
            if (i + step > limit) break;
            i += step;
            end = i;
        }
    }
    return v.first(end);
}

QByteArrayView unquoted(QByteArrayView v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.sliced(1, v.size() - 2);
    return v;
}

} // namespace

QString profileValue(const QByteArray& content, const QString& section, const QString& key) {
    if (section.isEmpty() || key.isEmpty()) return {};
    QByteArrayView text(content);
    Encoding enc = Encoding::Cp932;
    if (text.startsWith("\xEF\xBB\xBF")) {
        text = text.sliced(3);
        enc = Encoding::Utf8;
    } else if (isUtf8(text)) {
        // Plain ASCII reads the same either way.
        enc = Encoding::Utf8;
    }

    bool inSection = false;
    qsizetype pos = 0;
    while (pos < text.size()) {
        // LF, CR LF and a lone CR all end a line (CR LF leaves an empty line between them).
        qsizetype nl = pos;
        while (nl < text.size() && text[nl] != '\n' && text[nl] != '\r')
            ++nl;
        QByteArrayView line = trimmed(text.sliced(pos, nl - pos));
        pos = nl + 1;
        if (line.isEmpty()) continue;
        if (line.front() == '[') {
            // Decoded before looking for ']', which can be the second byte of a character.
            QString header = decode(line, enc);
            qsizetype close = header.lastIndexOf(QLatin1Char(']'));
            if (close < 0) continue;
            // Only the first section of a name counts: a later one of the same name is never
            // looked at, even for a key the first one lacks.
            if (inSection) return {};
            inSection = header.sliced(1, close - 1)
                            .trimmed()
                            .compare(section.trimmed(), Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection) continue;
        // '=' never occurs inside a double-byte character of either encoding.
        qsizetype eq = line.indexOf('=');
        if (eq <= 0) continue;
        QString name = decode(trimmed(line.first(eq)), enc);
        if (name.compare(key.trimmed(), Qt::CaseInsensitive) != 0) continue;
        QByteArrayView value = unquoted(trimmed(line.sliced(eq + 1)));
        // The value ends at a NUL, as the text handed back through a C buffer would.
        qsizetype nul = value.indexOf('\0');
        if (nul >= 0) value = value.first(nul);
        return decode(cutAt(value, kMaxProfileValueBytes, enc), enc);
    }
    return {};
}

QString readProfileValue(const QString& file, const QString& section, const QString& key) {
    bool cut = false;
    std::optional<QByteArray> read = readRegularFile(file, kMaxProfileFileBytes, nullptr, &cut);
    if (!read) return {};
    QByteArray content = std::move(*read);
    if (cut) {
        // Drop the line cut at the limit rather than read half a value.
        qsizetype nl = qMax(content.lastIndexOf('\n'), content.lastIndexOf('\r'));
        content.truncate(nl < 0 ? 0 : nl + 1);
    }
    return profileValue(content, section, key);
}

} // namespace kb
