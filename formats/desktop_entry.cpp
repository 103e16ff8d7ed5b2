#include "formats/desktop_entry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>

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

std::optional<DesktopEntry> parseDesktopEntry(const QByteArray& text, QString* error) {
    const QString all = QString::fromUtf8(text);
    const QStringList lines = all.split(QLatin1Char('\n'));
    bool inMain = false;
    bool seenMain = false;
    QHash<QString, QString> keys;
    QHash<QString, QString> localized;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QStringView line = QStringView(lines[n]);
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) continue;
        if (trimmed.startsWith(QLatin1Char('['))) {
            if (!trimmed.endsWith(QLatin1Char(']'))) {
                fail(error, QStringLiteral("line %1 is a broken group header").arg(n + 1));
                return std::nullopt;
            }
            // Only the first [Desktop Entry] group counts; a repeat of it is ignored.
            inMain = !seenMain && trimmed == QLatin1String("[Desktop Entry]");
            seenMain = seenMain || inMain;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0) {
            fail(error, QStringLiteral("line %1 is not of the form key=value").arg(n + 1));
            return std::nullopt;
        }
        if (!inMain) continue;
        const QString key = line.first(eq).trimmed().toString();
        // Localised variants (Name[ja]) are for display; starting uses the plain key.
        if (key.contains(QLatin1Char('['))) {
            const bool shown =
                key.startsWith(QLatin1String("Name[")) || key.startsWith(QLatin1String("Comment["));
            if (shown && key.endsWith(QLatin1Char(']')) && !localized.contains(key))
                localized.insert(key, unescapeString(line.sliced(eq + 1).trimmed()));
            continue;
        }
        if (keys.contains(key)) continue;
        keys.insert(key, unescapeString(line.sliced(eq + 1).trimmed()));
    }
    if (!seenMain) {
        fail(error, QStringLiteral("it has no [Desktop Entry] group"));
        return std::nullopt;
    }
    DesktopEntry entry;
    entry.type = keys.value(QStringLiteral("Type"));
    entry.name = keys.value(QStringLiteral("Name"));
    entry.comment = keys.value(QStringLiteral("Comment"));
    entry.localized = std::move(localized);
    entry.exec = keys.value(QStringLiteral("Exec"));
    entry.tryExec = keys.value(QStringLiteral("TryExec"));
    entry.path = keys.value(QStringLiteral("Path"));
    entry.icon = keys.value(QStringLiteral("Icon"));
    entry.hidden = isTrue(keys.value(QStringLiteral("Hidden")));
    entry.noDisplay = isTrue(keys.value(QStringLiteral("NoDisplay")));
    entry.terminal = isTrue(keys.value(QStringLiteral("Terminal")));
    return entry;
}

QString localizedValue(const DesktopEntry& entry, const QString& key, const QString& locale) {
    const QString plain = key == QLatin1String("Comment") ? entry.comment : entry.name;
    QString lang = locale;
    QString modifier;
    if (const qsizetype at = lang.indexOf(QLatin1Char('@')); at >= 0) {
        modifier = lang.sliced(at + 1);
        lang.truncate(at);
    }
    if (const qsizetype dot = lang.indexOf(QLatin1Char('.')); dot >= 0) lang.truncate(dot);
    QString country;
    if (const qsizetype bar = lang.indexOf(QLatin1Char('_')); bar >= 0) {
        country = lang.sliced(bar + 1);
        lang.truncate(bar);
    }
    if (lang.isEmpty() || lang == QLatin1String("C") || lang == QLatin1String("POSIX"))
        return plain;
    QStringList tries;
    if (!country.isEmpty() && !modifier.isEmpty())
        tries << lang + QLatin1Char('_') + country + QLatin1Char('@') + modifier;
    if (!country.isEmpty()) tries << lang + QLatin1Char('_') + country;
    if (!modifier.isEmpty()) tries << lang + QLatin1Char('@') + modifier;
    tries << lang;
    for (const QString& t : tries) {
        auto it = entry.localized.constFind(key + QLatin1Char('[') + t + QLatin1Char(']'));
        if (it != entry.localized.constEnd()) return *it;
    }
    return plain;
}

QString messagesLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty()) return value;
    }
    return {};
}

std::optional<DesktopEntry> readDesktopEntry(const QString& path, QString* error) {
    const QFileInfo info(path);
    // Checked before opening, so a FIFO or device never blocks or floods the reader.
    if (!info.isFile()) {
        fail(error, QStringLiteral("it is not a regular file"));
        return std::nullopt;
    }
    if (info.size() > kMaxDesktopEntrySize) {
        fail(error, QStringLiteral("it is larger than %1 bytes").arg(kMaxDesktopEntrySize));
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(error, file.errorString());
        return std::nullopt;
    }
    const QByteArray text = file.read(kMaxDesktopEntrySize + 1);
    if (text.size() > kMaxDesktopEntrySize) { // grew since it was measured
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
        if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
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

std::optional<DesktopLaunch> planDesktopLaunch(const DesktopEntry& entry, const QString& entryPath,
                                               const QString& fallbackDir,
                                               const ExecutableLookup& lookup, QString* error) {
    if (entry.type != QLatin1String("Application")) {
        fail(error, entry.type.isEmpty()
                        ? QStringLiteral("it has no Type")
                        : QStringLiteral("it is of type %1, not Application").arg(entry.type));
        return std::nullopt;
    }
    if (entry.hidden) {
        fail(error, QStringLiteral("it is marked Hidden"));
        return std::nullopt;
    }
    if (!entry.tryExec.isEmpty() && lookup(entry.tryExec).isEmpty()) {
        fail(error, QStringLiteral("its TryExec program %1 is not installed").arg(entry.tryExec));
        return std::nullopt;
    }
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

bool startDesktopEntry(const QString& path, const QString& fallbackDir, QString* error) {
    const std::optional<DesktopEntry> entry = readDesktopEntry(path, error);
    if (!entry) return false;
    const std::optional<DesktopLaunch> launch = planDesktopLaunch(
        *entry, QFileInfo(path).absoluteFilePath(), fallbackDir, findExecutableOnPath, error);
    if (!launch) return false;
    if (!QProcess::startDetached(launch->program, launch->arguments, launch->workingDirectory)) {
        fail(error, QStringLiteral("%1 could not be started").arg(launch->program));
        return false;
    }
    return true;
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
        const QFileInfo info(file);
        if (!info.isFile() || info.size() > kMaxIconFile) return {};
        QImageReader reader(file);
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
