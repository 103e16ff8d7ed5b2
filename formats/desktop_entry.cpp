#include "formats/desktop_entry.h"

#include "formats/utf8.h"
#include "system/open_regular.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace kb {

namespace {

void fail(QString* error, const QString& why) {
    if (error) *error = why;
}

// The escapes every string value may carry. Others are left whole: the Exec line has quoting
// escapes of its own that must survive this step.
QString unescapeString(QStringView raw) {
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c != QLatin1Char('\\') || i + 1 == raw.size()) {
            out += c;
            continue;
        }
        const QChar next = raw[i + 1];
        switch (next.unicode()) {
        case 's':
            out += QLatin1Char(' ');
            break;
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        case '\\':
            out += QLatin1Char('\\');
            break;
        default:
            out += c;
            out += next;
            break;
        }
        ++i;
    }
    return out;
}

// Boolean values are "true" or "false"; older entries write 1 and 0.
bool isTrue(const QString& value) {
    return value == QLatin1String("true") || value == QLatin1String("1");
}

// The entry's fields from the keys of its group, a translated value (Name[ja]) for the best
// matching locale, else the plain key.
DesktopEntry entryFromKeys(const QHash<QString, QString>& keys, const QStringList& locales) {
    auto translated = [&](const QString& key) {
        for (const QString& locale : locales)
            for (const QString& variant : localeKeyVariants(locale)) {
                const auto it = keys.constFind(key + QLatin1Char('[') + variant + QLatin1Char(']'));
                if (it != keys.constEnd()) return *it;
            }
        return keys.value(key);
    };
    DesktopEntry entry;
    entry.type = keys.value(QStringLiteral("Type"));
    entry.name = translated(QStringLiteral("Name"));
    entry.comment = translated(QStringLiteral("Comment"));
    entry.exec = keys.value(QStringLiteral("Exec"));
    entry.tryExec = keys.value(QStringLiteral("TryExec"));
    entry.path = keys.value(QStringLiteral("Path"));
    entry.icon = translated(QStringLiteral("Icon"));
    entry.startupWmClass = keys.value(QStringLiteral("StartupWMClass"));
    entry.hidden = isTrue(keys.value(QStringLiteral("Hidden")));
    entry.noDisplay = isTrue(keys.value(QStringLiteral("NoDisplay")));
    entry.terminal = isTrue(keys.value(QStringLiteral("Terminal")));
    entry.startupNotify = isTrue(keys.value(QStringLiteral("StartupNotify")));
    entry.dbusActivatable = isTrue(keys.value(QStringLiteral("DBusActivatable")));
    return entry;
}

} // namespace

QStringList localeKeyVariants(const QString& locale) {
    // lang_COUNTRY.ENCODING@MODIFIER: the encoding never takes part in the match.
    QString rest = locale;
    QString modifier;
    if (const qsizetype at = rest.indexOf(QLatin1Char('@')); at >= 0) {
        modifier = rest.sliced(at);
        rest.truncate(at);
    }
    if (const qsizetype dot = rest.indexOf(QLatin1Char('.')); dot >= 0) rest.truncate(dot);
    if (rest.isEmpty() || rest == QLatin1String("C") || rest == QLatin1String("POSIX")) return {};
    QString lang = rest;
    QString country;
    if (const qsizetype us = rest.indexOf(QLatin1Char('_')); us >= 0) {
        lang = rest.first(us);
        country = rest.sliced(us);
    }
    QStringList keys;
    if (!country.isEmpty() && !modifier.isEmpty()) keys << lang + country + modifier;
    if (!country.isEmpty()) keys << lang + country;
    if (!modifier.isEmpty()) keys << lang + modifier;
    keys << lang;
    return keys;
}

QStringList messageLocales() {
    auto env = [](const char* name) { return QString::fromLocal8Bit(qgetenv(name)); };
    QString locale = env("LC_ALL");
    if (locale.isEmpty()) locale = env("LC_MESSAGES");
    if (locale.isEmpty()) locale = env("LANG");
    // LANGUAGE's list comes first even under the C locale, as the desktop's own menus read it.
    QStringList locales = env("LANGUAGE").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (!locale.isEmpty()) locales << locale;
    return locales;
}

std::optional<DesktopEntry> parseDesktopEntry(const QByteArray& text, QString* error,
                                              const QStringList& locales) {
    // Real entries are valid UTF-8 throughout; only when the whole text is not does each line
    // need a look of its own, to say which one is at fault.
    const bool allValid = isUtf8(text);
    const QStringList decodedLines =
        allValid ? QString::fromUtf8(text).split(QLatin1Char('\n')) : QStringList();
    const QList<QByteArray> rawLines = allValid ? QList<QByteArray>() : text.split('\n');
    const qsizetype lineCount = allValid ? decodedLines.size() : rawLines.size();

    bool inMain = false;
    bool seenMain = false;
    bool seenGroup = false;
    QHash<QString, QString> keys;
    for (qsizetype n = 0; n < lineCount; ++n) {
        QString decoded;
        bool valid = true;
        if (allValid) {
            decoded = decodedLines[n];
        } else {
            decoded = QString::fromUtf8(rawLines[n]);
            valid = isUtf8(rawLines[n]);
        }
        QStringView line = QStringView(decoded);
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) continue;
        if (trimmed.startsWith(QLatin1Char('['))) {
            if (!trimmed.endsWith(QLatin1Char(']'))) {
                fail(error, QStringLiteral("line %1 is a broken group header").arg(n + 1));
                return std::nullopt;
            }
            const bool isMain = trimmed == QLatin1String("[Desktop Entry]");
            // The desktop reads a file whose first group is another one as no entry at all.
            if (!seenGroup && !isMain) {
                fail(error, QStringLiteral("its first group is %1, not [Desktop Entry]")
                                .arg(trimmed.toString()));
                return std::nullopt;
            }
            seenGroup = true;
            // Only the first [Desktop Entry] group counts; a repeat of it is ignored.
            inMain = !seenMain && isMain;
            seenMain = seenMain || inMain;
            continue;
        }
        if (!seenGroup) {
            fail(error, QStringLiteral("line %1 holds a key before any group").arg(n + 1));
            return std::nullopt;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0) {
            fail(error, QStringLiteral("line %1 is not of the form key=value").arg(n + 1));
            return std::nullopt;
        }
        if (!inMain) continue;
        if (!valid) {
            fail(error, QStringLiteral("line %1 is not valid UTF-8").arg(n + 1));
            return std::nullopt;
        }
        const QString key = line.first(eq).trimmed().toString();
        if (keys.contains(key)) continue;
        keys.insert(key, unescapeString(line.sliced(eq + 1).trimmed()));
    }
    if (!seenMain) {
        fail(error, QStringLiteral("it has no [Desktop Entry] group"));
        return std::nullopt;
    }
    return entryFromKeys(keys, locales);
}

std::optional<DesktopEntry> readDesktopEntry(const QString& path, QString* error) {
    // Examined once open, so a FIFO or device never blocks or floods the reader.
    FileRefusal why = FileRefusal::None;
    const std::unique_ptr<QFile> file = openRegularFileDevice(path, &why);
    if (!file) {
        fail(error, why == FileRefusal::Unreadable ? QStringLiteral("it cannot be read")
                                                   : QStringLiteral("it is not a regular file"));
        return std::nullopt;
    }
    const QByteArray text = file->read(kMaxDesktopEntrySize + 1);
    if (text.size() > kMaxDesktopEntrySize) {
        fail(error, QStringLiteral("it is larger than %1 bytes").arg(kMaxDesktopEntrySize));
        return std::nullopt;
    }
    return parseDesktopEntry(text, error);
}

QString desktopEntryBusName(const QString& path) {
    QString name = QFileInfo(path).fileName();
    if (!name.endsWith(QLatin1String(".desktop"))) return {};
    name.chop(8);
    // A well-known bus name: two or more dot-separated elements of letters, digits, '_' and
    // '-', none empty or starting with a digit, at most 255 characters.
    static const QRegularExpression valid(
        QStringLiteral("^[A-Za-z_-][A-Za-z0-9_-]*(\\.[A-Za-z_-][A-Za-z0-9_-]*)+$"));
    return name.size() <= 255 && valid.match(name).hasMatch() ? name : QString();
}

bool isDesktopEntryPath(const QString& path) {
    return path.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive) &&
           QFileInfo(path).isFile();
}

} // namespace kb
