/*
 * Turns INI text into section, key and value triples, and turns such triples back into text. On
 * the way in, the bytes are cut into logical lines, each is taken as a header or a key with a
 * value, and the decoded pieces go to the caller's sink; the current header is carried from line
 * to line as two strings, the section and a key prefix. On the way out, a writer appends escaped
 * names and values to one buffer, so a section has to be opened before its keys are given. The two
 * directions depend on each other: an escape written here must be one that the reading half
 * undoes.
 */
#include "base/ini_codec.h"

#include <QStringList>

namespace kb::ini {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Only ASCII bytes count as blanks, so trimming never cuts into a multi-byte UTF-8 character.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The bytes nextLine must look at. Its last branch takes whatever is left over for ';', so a byte
// added here needs a branch of its own there.
bool isSpecial(char c) {
    return c == '\n' || c == '\r' || c == '"' || c == ';' || c == '=' || c == '\\';
}

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Expects a character that isHex accepts; it does not check. 'b' and 'B' both give 11.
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
            // Only the first '=' counts: "a=b=c" has the key "a" and the value "b=c". The place is
            // an offset into the whole data, not into the line, and `i` has already moved past the
            // character.
            if (!quoted && equals == -1) equals = i - 1;
        } else if (ch == '\n' || ch == '\r') {
            if (i == start + 1) {
                ++start;
            } else if (!quoted) {
                // Steps back so that the line end stays out of this line; the next call skips it
                // as a leading blank.
                --i;
                break;
            }
        } else if (ch == '\\') {
            // The byte after a backslash is consumed unseen, so an escaped quote does not toggle
            // `quoted` and an escaped ';' does not end the line. A line end made of two different
            // bytes is taken whole, or its second half would end the line.
            if (i < size) {
                const char next = data[i++];
                if (i < size) {
                    const char after = data[i];
                    if ((next == '\n' && after == '\r') || (next == '\r' && after == '\n')) ++i;
                }
            }
        } else if (ch == '"') {
            // A quote that is never closed makes the line run on to the end of the data.
            quoted = !quoted;
        } else { // ';'
            // A ';' at the start is a comment: it is passed over along with the blanks after it,
            // and the line begins anew behind it, within the same call.
            if (i == start + 1) {
                while (i < size && data[i] != '\n' && data[i] != '\r')
                    ++i;
                while (i < size && isSpace(data[i]))
                    ++i;
                start = i;
            } else if (!quoted) {
                // Left for the next call, which then finds ';' at its start and skips the rest as
                // a comment: "a=1;note" gives "a=1" first.
                --i;
                break;
            }
        }
    }
    // The length is zero only when the data has run out, because a line end or a ';' in first
    // place moves `start` on instead of stopping the loop. That is why zero can mean the end.
    pos = i;
    length = i - start;
    return length > 0;
}

QByteArrayView trimmed(QByteArrayView v) {
    while (!v.isEmpty() && isSpace(v.front()))
        v = v.sliced(1);
    while (!v.isEmpty() && isSpace(v.back()))
        v.chop(1);
    return v;
}

// UTF-8 text as it stands: QString::fromUtf8 would take a leading U+FEFF for a byte-order
// mark and drop it, but only the file's very start holds one.
QString decodedText(QByteArrayView utf8) {
    // Counts the leading marks, three bytes each, and puts them back as characters. What is left
    // for fromUtf8 no longer begins with one, so nothing is dropped.
    qsizetype marks = 0;
    while (utf8.sliced(marks * 3).startsWith("\xEF\xBB\xBF"))
        ++marks;
    if (marks == 0) return QString::fromUtf8(utf8);
    return QString(marks, QChar(0xFEFF)) + QString::fromUtf8(utf8.sliced(marks * 3));
}

// "%XX" and "%UXXXX" stand for a character, '\' for '/'.
QString unescapedKey(QByteArrayView key) {
    const QString decoded = decodedText(key);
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
        // A '%' in last place stands for itself; this test also keeps the look at the following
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
        // With too few characters left, `ok` stays false and the '%' is kept as text: "%4" reads
        // as "%4", while "%2F" gives '/' and "%U3042" gives U+3042.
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

// Works on UTF-16 units and writes pure ASCII. A space becomes "%20" (32 / 16 = 2, 32 % 16 = 0). A
// character outside the basic plane becomes two "%U" escapes, one for each surrogate, which
// unescapedKey puts side by side again.
void escapeKey(QStringView key, QByteArray& out) {
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char16_t ch = key[i].unicode();
        // A '\' just before the '=' would escape it; a last '/' is written as a character.
        if (ch == '/' && i == key.size() - 1) {
            out += "%2F";
        } else if (ch == '/') {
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

// Text before `limit` came from an escape or from quotes and is kept even if blank. For a value of
// 'a', an escaped tab and two spaces the limit is 2, so the spaces go and the tab stays.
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
    // The closing ')' is checked first, so the chopped(1) below takes off just that. For
    // "@ByteArray(" each character stands for one byte, hence the way through Latin-1 before the
    // bytes are read as UTF-8.
    if (s.endsWith(QLatin1Char(')'))) {
        if (s.startsWith(QLatin1String("@ByteArray(")))
            return QString::fromUtf8(QStringView(s).sliced(11).chopped(1).toLatin1());
        if (s.startsWith(QLatin1String("@String("))) return s.sliced(8).chopped(1);
        if (s == QLatin1String("@Invalid()")) return {};
    }
    // Undoes the doubling that escapeValue applies to a text starting with '@'.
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
    // Length of `current` that trimming may not go below; it moves up after each escape and each
    // closing quote, and starts again at 0 for each list item.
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
                if (code == 'x' && i < size && isHex(str[i])) {
                    numeric = true;
                    // Takes as many hex digits as follow, not a fixed number, and keeps the low 16
                    // bits. escapeValue therefore has to escape a hex digit that comes right after
                    // such a code.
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
                // An escape that is neither in the table nor numeric adds nothing: a backslash
                // before a line end just joins the lines, and an unknown letter is dropped.
                if (numeric) current += QChar(value);
            }
            chopLimit = current.size();
        } else if (ch == '"') {
            ++i;
            currentQuoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) skipBlanks();
            if (!inQuotes) chopLimit = current.size();
        } else if (ch == ',' && !inQuotes) {
            // One quote anywhere in an item turns trimming off for that whole item.
            if (!currentQuoted) chopTrailingBlanks(current, chopLimit);
            isList = true;
            items.append(current);
            current.clear();
            currentQuoted = false;
            ++i;
            skipBlanks();
            chopLimit = 0;
        } else {
            // Starting one past `i` takes a comma inside quotes as ordinary text and makes sure
            // the loop advances. The run ends only at ASCII bytes, so no UTF-8 sequence is split
            // between two decodings.
            qsizetype j = i + 1;
            while (j < size && str[j] != '\\' && str[j] != '"' && str[j] != ',')
                ++j;
            current += decodedText(str.sliced(i, j - i));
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

// A character UTF-8 cannot carry as it is, or that a reader may take for a byte-order mark:
// written as a "\\x" escape, which QSettings reads back as the same character.
bool escapedAsCode(QStringView str, qsizetype i) {
    const QChar ch = str[i];
    if (ch.unicode() == 0xFEFF) return true;
    // A surrogate is judged by its neighbour: in a proper high and low pair neither half is
    // escaped, and a half without its partner is.
    if (ch.isHighSurrogate()) return i + 1 == str.size() || !str[i + 1].isLowSurrogate();
    if (ch.isLowSurrogate()) return i == 0 || !str[i - 1].isHighSurrogate();
    return false;
}

void escapeValue(QStringView text, QByteArray& out) {
    // A leading '@' is doubled, or the reader could take the text for one of QSettings' marks:
    // "@x" is written as "@@x".
    const QString str =
        text.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + text.toString() : text.toString();
    // `out` already holds earlier output, so the quoting check at the end needs to know where this
    // value begins.
    const qsizetype start = out.size();
    bool needsQuotes = false, escapeNextIfHex = false;
    for (qsizetype i = 0; i < str.size(); ++i) {
        const char16_t ch = str[i].unicode();
        if (ch == ';' || ch == ',' || ch == '=') needsQuotes = true;
        // The flag stays set on purpose, since the escape just written would itself swallow a
        // following hex digit. U+0001 followed by "bc" becomes "\x1\x62\x63".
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
            } else if (escapedAsCode(str, i)) {
                out += "\\x" + QByteArray::number(uint(ch), 16);
                escapeNextIfHex = true;
            } else {
                // A run of non-ASCII at once, so a pair of surrogates stays one character.
                qsizetype j = i + 1;
                while (j < str.size() && str[j].unicode() >= 0x80 && !escapedAsCode(str, j))
                    ++j;
                out += QStringView(str).sliced(i, j - i).toUtf8();
                // The loop's own ++i then lands on `j`, the first character not yet written.
                i = j - 1;
            }
        }
    }
    // Unquoted, a ';' would end the line, a ',' would make a list and outer spaces would be
    // trimmed. Tabs need no quotes because they are written as escapes. An empty value writes
    // nothing, and the size check keeps its `out[start]` from being read.
    if (needsQuotes || (start < out.size() && (out[start] == ' ' || out.back() == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

} // namespace

bool parseEach(QByteArrayView data, const ValueSink& take) {
    // A bad line clears this but does not stop the loop, so `take` still gets every entry that can
    // be read.
    bool ok = true;
    // QSettings files a value under "section/key": a '/' in either nests groups, and the part
    // before the first '/' is the section (none when it is empty).
    QString head, rest;
    qsizetype pos = 0, start = 0, length = 0, equals = -1;
    while (nextLine(data, pos, start, length, equals)) {
        const QByteArrayView line = data.sliced(start, length);
        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            // A header without ']' still opens a section, named by everything after the '['.
            if (close < 0) ok = false;
            const QByteArrayView name =
                trimmed(close < 0 ? line.sliced(1) : line.sliced(1, close - 1));
            QString section;
            // "[General]" leaves both `head` and `rest` empty, which marks keys of no section.
            // "[%General]" is how a section really called General is told apart; only its '%' is
            // removed.
            if (name.compare("general", Qt::CaseInsensitive) == 0)
                section.clear();
            else if (name.compare("%general", Qt::CaseInsensitive) == 0)
                section = QString::fromLatin1(name.sliced(1));
            else
                section = unescapedKey(name);
            // "[a/b]" sets `head` to "a" and `rest` to "b/", so a key "c" below it is handed on as
            // section "a", key "b/c". With a leading '/' the section is empty and the whole name
            // goes into the key.
            const qsizetype slash = section.indexOf(QLatin1Char('/'));
            if (slash < 0) {
                head = section;
                rest.clear();
            } else if (slash == 0) {
                head.clear();
                rest = section + QLatin1Char('/');
            } else {
                head = section.left(slash);
                rest = section.sliced(slash + 1) + QLatin1Char('/');
            }
            continue;
        }
        if (equals < 0) {
            if (!line.startsWith(';')) ok = false;
            continue;
        }
        const QString key = unescapedKey(trimmed(data.sliced(start, equals - start)));
        // With start 10, length 6 and '=' at 12, as for "ab=xyz", the value is 10 + 6 - 12 - 1 = 3
        // bytes from 13.
        const QString value = unescapedValue(data.sliced(equals + 1, start + length - equals - 1));
        if (!head.isEmpty() || !rest.isEmpty()) {
            take(head, rest.isEmpty() ? key : rest + key, value);
            continue;
        }
        const qsizetype slash = key.indexOf(QLatin1Char('/'));
        // Without a header, "a/b=1" belongs to section "a" as key "b". A key with no '/' or with
        // one in first place stays whole, in the empty section.
        if (slash <= 0)
            take(QStringView(), key, value);
        else
            take(QStringView(key).first(slash), QStringView(key).sliced(slash + 1), value);
    }
    return ok;
}

Parsed parse(QByteArrayView data) {
    Parsed result;
    result.ok = parseEach(data, [&](QStringView section, QStringView key, QStringView value) {
        // The views point into strings that live only for one round of parseEach's loop, so they
        // are copied here; any other sink has to do the same with what it keeps.
        result.sections[section.toString()].insert(key.toString(), value.toString());
    });
    return result;
}

void Writer::section(QStringView name) {
    if (!first_) out_ += '\n';
    first_ = false;
    if (name.isEmpty()) {
        out_ += "[General]";
    } else if (name.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0) {
        out_ += "[%General]";
    } else {
        out_ += '[';
        escapeKey(name, out_);
        out_ += ']';
    }
    out_ += '\n';
}

void Writer::value(QStringView key, QStringView text) {
    escapeKey(key, out_);
    out_ += '=';
    escapeValue(text, out_);
    out_ += '\n';
}

QByteArray serialize(const Sections& sections) {
    Writer writer;
    for (auto s = sections.cbegin(); s != sections.cend(); ++s) {
        // A section without keys gets no header and so is not there when the text is parsed again.
        // QMap's order puts the empty name, and with it "[General]", first.
        if (s->isEmpty()) continue;
        writer.section(s.key());
        for (auto k = s->cbegin(); k != s->cend(); ++k)
            writer.value(k.key(), *k);
    }
    return writer.take();
}

} // namespace kb::ini
