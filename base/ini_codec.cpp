/*
 * Turns INI bytes into maps of sections and keys, and back, without touching a file. parse takes
 * one logical line at a time from nextLine, which weighs quotes, backslashes and separators but
 * decodes nothing; unescapedKey and unescapedValue then decode the pieces. The latest section
 * header decides where the keys after it go, and a last pass refiles nested names. serialize walks
 * the maps through escapeKey and escapeValue, which must stay in step with the two decoders or
 * saved text would read back changed. A malformed line clears ok without stopping the parse.
 */
#include "base/ini_codec.h"

#include <QStringList>

namespace kb::ini {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isSpecial(char c) {
    return c == '\n' || c == '\r' || c == '"' || c == ';' || c == '=' || c == '\\';
}

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Callers check isHex first; for other characters the last line gives a meaningless number.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

// One logical line from `pos`: comment lines and blanks skipped, a backslash joining the next
// line, a quoted run going on over line ends, and an unquoted ';' ending it. Gives its start,
// length and the place of its first unquoted '=' (-1 for none); false at the end.
bool nextLine(QByteArrayView data, qsizetype& pos, qsizetype& start, qsizetype& length,
              qsizetype& equals) {
    const qsizetype size = data.size();
    bool quoted = false;
    equals = -1;
    start = pos;
    while (start < size && isSpace(data[start]))
        ++start;
    qsizetype i = start;
    while (i < size) {
        const char ch = data[i];
        ++i;
        if (!isSpecial(ch)) continue;
        if (ch == '=') {
            // Later ones belong to the value: "a=b=c" splits at offset 1 and leaves "b=c".
            if (!quoted && equals == -1) equals = i - 1;
        } else if (ch == '\n' || ch == '\r') {
            if (i == start + 1) {
                ++start;
            } else if (!quoted) {
                --i;
                break;
            }
        } else if (ch == '\\') {
            if (i < size) {
                // The character after a backslash is passed over unexamined, so \" does not open
                // or close a quoted run.
                const char next = data[i++];
                if (i < size) {
                    const char after = data[i];
                    // A two-byte line end counts as one here; otherwise its second byte would end
                    // the line that the backslash continues.
                    if ((next == '\n' && after == '\r') || (next == '\r' && after == '\n')) ++i;
                }
            }
        } else if (ch == '"') {
            quoted = !quoted;
        } else { // ';'
            // A comment at the start is dropped and the search begins again at the next text.
            // After other text, the ';' is left unread: "a=1;note" gives "a=1", and the next call
            // starts on ";note" and drops it.
            if (i == start + 1) {
                while (i < size && data[i] != '\n' && data[i] != '\r')
                    ++i;
                while (i < size && isSpace(data[i]))
                    ++i;
                start = i;
            } else if (!quoted) {
                --i;
                break;
            }
        }
    }
    pos = i;
    length = i - start;
    // Zero means the data ran out, as when a comment was the last thing in it.
    return length > 0;
}

QByteArrayView trimmed(QByteArrayView v) {
    while (!v.isEmpty() && isSpace(v.front()))
        v = v.sliced(1);
    while (!v.isEmpty() && isSpace(v.back()))
        v.chop(1);
    return v;
}

// "%XX" and "%UXXXX" stand for a character, '\' for '/'.
QString unescapedKey(QByteArrayView key) {
    const QString decoded = QString::fromUtf8(key);
    QString result;
    result.reserve(decoded.size());
    const qsizetype size = decoded.size();
    for (qsizetype i = 0; i < size;) {
        const QChar ch = decoded[i];
        if (ch == QLatin1Char('\\')) {
            result += QLatin1Char('/');
            ++i;
            continue;
        }
        // A '%' in last place stands for itself, and this test keeps the look at the following
        // character in range.
        if (ch != QLatin1Char('%') || i == size - 1) {
            result += ch;
            ++i;
            continue;
        }
        qsizetype first = i + 1;
        int digits = 2;
        if (decoded[first] == QLatin1Char('U')) {
            ++first;
            digits = 4;
        }
        bool ok = false;
        // Too few digits, or digits that are not hexadecimal, leave ok false; the '%' is then kept
        // and reading goes on just after it. "%41" gives "A", "%U3042" gives U+3042, and "%4"
        // stays "%4".
        const ushort code = first + digits > size
                                ? 0
                                : QStringView(decoded).sliced(first, digits).toUShort(&ok, 16);
        if (!ok) {
            result += QLatin1Char('%');
            ++i;
            continue;
        }
        result += QChar(code);
        i = first + digits;
    }
    return result;
}

// The result is pure ASCII: "a b" becomes "a%20b", and a real backslash becomes "%5C" because a
// bare one means '/'. A character outside the 16-bit range goes out as two %U groups, one for each
// surrogate, which unescapedKey puts together again.
void escapeKey(const QString& key, QByteArray& out) {
    for (const QChar qc : key) {
        const char16_t ch = qc.unicode();
        if (ch == '/') {
            out += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                   (ch >= '0' && ch <= '9') || ch == '_' || ch == '-' || ch == '.') {
            out += char(ch);
        } else if (ch <= 0xFF) {
            out += '%';
            out += kHex[ch / 16];
            out += kHex[ch % 16];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHex[(ch >> shift) & 0xF];
        }
    }
}

// Blanks before `limit` came from quotes or escapes and are part of the value; those after it are
// only padding.
void chopTrailingBlanks(QString& s, qsizetype limit) {
    qsizetype n = s.size();
    while (n > limit && (s[n - 1] == QLatin1Char(' ') || s[n - 1] == QLatin1Char('\t')))
        --n;
    s.truncate(n);
}

// QSettings' marks for values that are not plain text; the program never writes them, and a
// hand-written one reads as QSettings gives it to a caller asking for text.
QString plainText(const QString& s) {
    if (!s.startsWith(QLatin1Char('@'))) return s;
    if (s.endsWith(QLatin1Char(')'))) {
        // The text inside holds one byte in each character, so it goes back to bytes through
        // Latin-1 before being decoded as UTF-8.
        if (s.startsWith(QLatin1String("@ByteArray(")))
            return QString::fromUtf8(QStringView(s).sliced(11).chopped(1).toLatin1());
        if (s.startsWith(QLatin1String("@String("))) return s.sliced(8).chopped(1);
        if (s == QLatin1String("@Invalid()")) return {};
    }
    // Undoes the doubling done by escapeValue: "@@home" gives "@home".
    if (s.startsWith(QLatin1String("@@"))) return s.sliced(1);
    return s;
}

// The text of a value: quotes, escapes, blanks around it, and bare commas making a list.
QString unescapedValue(QByteArrayView str) {
    static constexpr char kEscapes[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                           {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                           {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    QString current;
    QStringList items;
    bool isList = false, inQuotes = false, currentQuoted = false;
    const qsizetype size = str.size();
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < size && (str[i] == ' ' || str[i] == '\t'))
            ++i;
    };
    skipBlanks();
    qsizetype chopLimit = 0;
    bool danglingEscape = false; // a lone backslash at the very end keeps the blanks before it
    while (i < size) {
        const char ch = str[i];
        if (ch == '\\') {
            ++i;
            if (i >= size) {
                danglingEscape = true;
                break;
            }
            const char code = str[i++];
            bool known = false;
            for (const auto& e : kEscapes) {
                if (code == e[0]) {
                    current += QLatin1Char(e[1]);
                    known = true;
                    break;
                }
            }
            if (!known) {
                bool numeric = false;
                char16_t value = 0;
                // Takes as many hex digits as follow and keeps the low 16 bits. escapeValue
                // therefore has to escape a hex digit that comes right after a numeric escape.
                if (code == 'x' && i < size && isHex(str[i])) {
                    numeric = true;
                    while (i < size && isHex(str[i]))
                        value = char16_t((value << 4) + hexValue(str[i++]));
                } else if (code >= '0' && code <= '7') {
                    numeric = true;
                    value = char16_t(code - '0');
                    while (i < size && str[i] >= '0' && str[i] <= '7')
                        value = char16_t((value << 3) + (str[i++] - '0'));
                } else if ((code == '\n' || code == '\r') && i < size &&
                           (str[i] == '\n' || str[i] == '\r') && str[i] != code) {
                    ++i;
                }
                if (numeric) current += QChar(value);
            }
            // Protects what the escape produced: in "a\t" followed by two spaces, the limit is 2,
            // so the spaces go and the tab stays.
            chopLimit = current.size();
        } else if (ch == '"') {
            ++i;
            currentQuoted = true;
            inQuotes = !inQuotes;
            // Blanks between a closing quote and the next comma or the end are not part of the
            // item.
            if (!inQuotes) skipBlanks();
            if (!inQuotes) chopLimit = current.size();
        } else if (ch == ',' && !inQuotes) {
            if (!currentQuoted) chopTrailingBlanks(current, chopLimit);
            isList = true;
            items.append(current);
            current.clear();
            currentQuoted = false;
            ++i;
            skipBlanks();
            chopLimit = 0;
        } else {
            // Decodes a whole run at once, so that a character of several UTF-8 bytes is not
            // split. Starting at i + 1 takes in a comma inside quotes, which would otherwise stop
            // the loop from advancing.
            qsizetype j = i + 1;
            while (j < size && str[j] != '\\' && str[j] != '"' && str[j] != ',')
                ++j;
            current += QString::fromUtf8(str.sliced(i, j - i));
            i = j;
        }
    }
    if (!currentQuoted && !danglingEscape) chopTrailingBlanks(current, chopLimit);
    if (!isList) return plainText(current);
    items.append(current);
    // "@@" stands for '@' in a list; any other marked item makes it a list of variants,
    // which QSettings gives as no text.
    for (QString& item : items) {
        if (!item.startsWith(QLatin1Char('@'))) continue;
        if (!item.startsWith(QLatin1String("@@"))) return {};
        item.remove(0, 1);
    }
    return items.join(QLatin1Char(','));
}

void escapeValue(const QString& text, QByteArray& out) {
    const QString str = text.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + text : text;
    const qsizetype start = out.size();
    bool needsQuotes = false, escapeNextIfHex = false;
    for (qsizetype i = 0; i < str.size(); ++i) {
        const char16_t ch = str[i].unicode();
        // A bare ';' would end the line, and a bare ',' would turn the value into a list.
        if (ch == ';' || ch == ',' || ch == '=') needsQuotes = true;
        // U+0001 followed by "ab" is written \x1\x61\x62, since "\x1ab" would read as one
        // character. The flag stays set across the continue because each of these escapes can
        // swallow a following digit too.
        if (escapeNextIfHex && ch < 0x80 && isHex(char(ch))) {
            out += "\\x" + QByteArray::number(uint(ch), 16);
            continue;
        }
        escapeNextIfHex = false;
        switch (ch) {
        case '\0':
            out += "\\0";
            escapeNextIfHex = true;
            break;
        case '\a':
            out += "\\a";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\v':
            out += "\\v";
            break;
        case '"':
        case '\\':
            out += '\\';
            out += char(ch);
            break;
        default:
            if (ch <= 0x1F) {
                out += "\\x" + QByteArray::number(uint(ch), 16);
                escapeNextIfHex = true;
            } else if (ch < 0x80) {
                out += char(ch);
            } else {
                // A run of non-ASCII at once, so a pair of surrogates stays one character.
                qsizetype j = i + 1;
                while (j < str.size() && str[j].unicode() >= 0x80)
                    ++j;
                out += QStringView(str).sliced(i, j - i).toUtf8();
                i = j - 1;
            }
        }
    }
    // Unquoted spaces at either end would be trimmed on reading. Tabs are already written as \t,
    // and an empty value stays empty after the '='.
    if (needsQuotes || (start < out.size() && (out[start] == ' ' || out.back() == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

} // namespace

Parsed parse(QByteArrayView data) {
    Parsed result;
    // Keys that come before the first header belong to the unnamed section.
    Keys* keys = &result.sections[QString()];
    qsizetype pos = 0, start = 0, length = 0, equals = -1;
    while (nextLine(data, pos, start, length, equals)) {
        const QByteArrayView line = data.sliced(start, length);
        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            // The rest of the line still serves as the name, so the keys below stay readable
            // although ok is now false.
            if (close < 0) result.ok = false;
            const QByteArrayView name =
                trimmed(close < 0 ? line.sliced(1) : line.sliced(1, close - 1));
            QString section;
            // "General" is the file's name for the unnamed section, so a section really called
            // that carries a '%' to keep the two apart.
            if (name.compare("general", Qt::CaseInsensitive) == 0)
                section.clear();
            else if (name.compare("%general", Qt::CaseInsensitive) == 0)
                section = QString::fromLatin1(name.sliced(1));
            else
                section = unescapedKey(name);
            keys = &result.sections[section];
            continue;
        }
        if (equals < 0) {
            if (!line.startsWith(';')) result.ok = false;
            continue;
        }
        const QString key = unescapedKey(trimmed(data.sliced(start, equals - start)));
        const QString value = unescapedValue(data.sliced(equals + 1, start + length - equals - 1));
        // A repeated key replaces the earlier value.
        keys->insert(key, value);
    }
    // Nested groups ("[A\B]", "A\B=") are kept where QSettings files them: under the part
    // before the first '/'.
    Sections regrouped;
    for (auto s = result.sections.cbegin(); s != result.sections.cend(); ++s) {
        for (auto k = s->cbegin(); k != s->cend(); ++k) {
            const QString full = s.key().isEmpty() ? k.key() : s.key() + QLatin1Char('/') + k.key();
            const qsizetype slash = full.indexOf(QLatin1Char('/'));
            // Key "c" under "[A\B]" becomes "A/B/c" and is filed as "B/c" in section "A". Without
            // a slash, or with one in front, the whole name stays in the unnamed section.
            if (slash <= 0)
                regrouped[QString()].insert(full, *k);
            else
                regrouped[full.left(slash)].insert(full.sliced(slash + 1), *k);
        }
    }
    result.sections = std::move(regrouped);
    return result;
}

QByteArray serialize(const Sections& sections) {
    QByteArray out;
    bool first = true;
    for (auto s = sections.cbegin(); s != sections.cend(); ++s) {
        // Skipped before `first` changes, so an empty section leaves neither a header nor a stray
        // blank line.
        if (s->isEmpty()) continue;
        if (!first) out += '\n';
        first = false;
        if (s.key().isEmpty()) {
            out += "[General]";
        } else if (s.key().compare(QLatin1String("general"), Qt::CaseInsensitive) == 0) {
            out += "[%General]";
        } else {
            out += '[';
            escapeKey(s.key(), out);
            out += ']';
        }
        out += '\n';
        // The map's sorted order makes equal sections give equal bytes. A nested key "B/c" is
        // written "B\c" under its section, which parse files in the same place again.
        for (auto k = s->cbegin(); k != s->cend(); ++k) {
            escapeKey(k.key(), out);
            out += '=';
            escapeValue(*k, out);
            out += '\n';
        }
    }
    return out;
}

} // namespace kb::ini
