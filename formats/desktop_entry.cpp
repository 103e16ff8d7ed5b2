#include "formats/desktop_entry.h"

#include "system/open_regular.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>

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

bool isSpace(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

// One word of an Exec line while it is being split.
struct Word {
    QString text;
    bool quoted = false;   // an empty quoted word is still an argument
    bool loneIcon = false; // the word is exactly %i, which stands for two arguments
    int pieces = 0;        // literal characters and field codes seen
};

} // namespace

QString findExecutableOnPath(const QString& program) {
    if (program.isEmpty()) return {};
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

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
    // Stateless: a sequence cut short at the end of the text is an error, not a pending one.
    QStringDecoder wholeDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString all = wholeDecoder.decode(text);
    const bool allValid = !wholeDecoder.hasError();
    const QStringList decodedLines = allValid ? all.split(QLatin1Char('\n')) : QStringList();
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
            QStringDecoder lineDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            decoded = lineDecoder.decode(rawLines[n]);
            valid = !lineDecoder.hasError();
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
    // A translated value (Name[ja]) for the best matching locale, else the plain key.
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

std::optional<QStringList> splitExec(const DesktopEntry& entry, const QString& entryPath,
                                     QString* error) {
    const QString& exec = entry.exec;
    QStringList args;
    Word word;
    bool inWord = false;
    bool inQuotes = false;

    auto finishWord = [&] {
        if (!inWord) return;
        if (word.loneIcon && word.pieces == 1 && !word.quoted) {
            if (!entry.icon.isEmpty()) args << QStringLiteral("--icon") << entry.icon;
        } else if (!word.text.isEmpty() || word.quoted) {
            // An unquoted word that was only dropped field codes leaves no argument behind.
            args << word.text;
        }
        word = Word();
        inWord = false;
    };

    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (!inQuotes && isSpace(c)) {
            finishWord();
            continue;
        }
        inWord = true;
        if (c == QLatin1Char('"')) {
            inQuotes = !inQuotes;
            word.quoted = true;
            continue;
        }
        if (c == QLatin1Char('\\') && i + 1 == exec.size()) {
            fail(error, QStringLiteral("its Exec line ends in a lone backslash"));
            return std::nullopt;
        }
        if (c == QLatin1Char('\\')) {
            const QChar next = exec[i + 1];
            // Inside quotes only these four are escapes; elsewhere a backslash keeps the next
            // character literal, as the shells that most entries are written for do.
            const bool escape = !inQuotes || next == QLatin1Char('"') || next == QLatin1Char('`') ||
                                next == QLatin1Char('$') || next == QLatin1Char('\\');
            if (escape) {
                word.text += next;
                ++word.pieces;
                ++i;
                continue;
            }
        }
        if (c == QLatin1Char('%')) {
            if (i + 1 == exec.size()) {
                fail(error, QStringLiteral("its Exec line ends in a lone %"));
                return std::nullopt;
            }
            const char code = exec[++i].toLatin1();
            ++word.pieces;
            switch (code) {
            case 'f':
            case 'F':
            case 'u':
            case 'U': // no files or addresses are handed over
            case 'd':
            case 'D':
            case 'n':
            case 'N':
            case 'v':
            case 'm': // deprecated
                break;
            case 'i':
                word.loneIcon = true;
                word.text += entry.icon;
                break;
            case 'c':
                word.text += entry.name;
                break;
            case 'k':
                word.text += entryPath;
                break;
            case '%':
                word.text += QLatin1Char('%');
                break;
            default:
                fail(error,
                     QStringLiteral("its Exec line has the unknown field code %%1").arg(exec[i]));
                return std::nullopt;
            }
            continue;
        }
        word.text += c;
        ++word.pieces;
    }
    if (inQuotes) {
        fail(error, QStringLiteral("its Exec line has an unterminated quote"));
        return std::nullopt;
    }
    finishWord();
    return args;
}

bool desktopEntryStartable(const DesktopEntry& entry, const ExecutableLookup& lookup,
                           QString* error) {
    if (entry.type != QLatin1String("Application")) {
        fail(error, entry.type.isEmpty()
                        ? QStringLiteral("it has no Type")
                        : QStringLiteral("it is of type %1, not Application").arg(entry.type));
        return false;
    }
    if (entry.hidden) {
        fail(error, QStringLiteral("it is marked Hidden"));
        return false;
    }
    if (!entry.tryExec.isEmpty() && lookup(entry.tryExec).isEmpty()) {
        fail(error, QStringLiteral("its TryExec program %1 is not installed").arg(entry.tryExec));
        return false;
    }
    return true;
}

std::optional<DesktopLaunch> planDesktopLaunch(const DesktopEntry& entry, const QString& entryPath,
                                               const QString& fallbackDir,
                                               const ExecutableLookup& lookup, QString* error) {
    if (!desktopEntryStartable(entry, lookup, error)) return std::nullopt;
    std::optional<QStringList> args = splitExec(entry, entryPath, error);
    if (!args) return std::nullopt;
    if (args->isEmpty() || args->first().isEmpty()) {
        fail(error, QStringLiteral("it has no Exec line"));
        return std::nullopt;
    }
    const QString program = lookup(args->first());
    if (program.isEmpty()) {
        fail(error, QStringLiteral("its program %1 is not installed").arg(args->first()));
        return std::nullopt;
    }
    DesktopLaunch launch;
    args->removeFirst();
    if (entry.terminal) {
        QString terminal = lookup(QStringLiteral("x-terminal-emulator"));
        if (terminal.isEmpty()) terminal = lookup(QStringLiteral("xterm"));
        if (terminal.isEmpty()) {
            fail(error, QStringLiteral("it needs a terminal and neither x-terminal-emulator "
                                       "nor xterm is installed"));
            return std::nullopt;
        }
        launch.program = terminal;
        launch.arguments << QStringLiteral("-e") << program << *args;
    } else {
        launch.program = program;
        launch.arguments = *args;
    }
    launch.workingDirectory = fallbackDir;
    if (!entry.path.isEmpty()) {
        const QString dir = QDir(fallbackDir).absoluteFilePath(entry.path);
        // Starting it elsewhere than it asks could make it act on the wrong files.
        if (!QFileInfo(dir).isDir()) {
            fail(error, QStringLiteral("its working folder %1 does not exist").arg(entry.path));
            return std::nullopt;
        }
        launch.workingDirectory = dir;
    }
    return launch;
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

QImage desktopEntryIcon(const QString& path, int size) {
    const std::optional<DesktopEntry> entry = readDesktopEntry(path);
    if (!entry || entry->icon.isEmpty()) return {};
    constexpr qint64 kMaxIconFile = 8 * 1024 * 1024;
    auto loadFile = [size](const QString& file) -> QImage {
        const std::unique_ptr<QFile> device = openRegularFileDevice(file);
        if (!device || device->size() > kMaxIconFile) return {};
        QImageReader reader(device.get());
        if (reader.size().isValid() &&
            (reader.size().width() > size || reader.size().height() > size))
            reader.setScaledSize(reader.size().scaled(size, size, Qt::KeepAspectRatio));
        return reader.read();
    };
    const QString& icon = entry->icon;
    if (QDir::isAbsolutePath(icon)) return loadFile(icon);
    // A name from the icon theme; old entries add an extension the theme lookup does not want.
    QString name = icon;
    for (const char* ext : {".png", ".svg", ".xpm"})
        if (name.endsWith(QLatin1String(ext))) name.chop(4);
    const QIcon themed = QIcon::fromTheme(name);
    if (!themed.isNull()) return themed.pixmap(size, size).toImage();
    // The icon theme's last resort: loose pictures in pixmaps/.
    for (const char* ext : {".png", ".xpm", ".svg"}) {
        const QString file =
            QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                   QStringLiteral("pixmaps/") + name + QLatin1String(ext));
        if (!file.isEmpty()) return loadFile(file);
    }
    return {};
}

} // namespace kb
