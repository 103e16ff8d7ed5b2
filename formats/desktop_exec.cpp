/*
 * Turns a parsed desktop entry into a program, an argument list and a working folder, starting
 * nothing itself. planDesktopLaunch first asks desktopEntryStartable whether the entry qualifies,
 * then has splitExec cut the Exec value into words, then resolves the first word through the
 * caller's lookup. The splitter gathers characters and field codes in a Word and turns it into
 * arguments when a blank or the end of the text closes it. The first obstacle ends the work with
 * an empty result and a reason for the user.
 */
#include "formats/desktop_exec.h"

#include <QDir>
#include <QFileInfo>

namespace kb {

namespace {

// Callers that don't need the reason pass null. The text is written on failure only, so after a
// success it still holds what it held before.
void fail(QString* error, const QString& why) {
    if (error) *error = why;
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

// Adds what the field code after a '%' stands for to the word; false for an unknown code.
bool expandFieldCode(QChar code, const DesktopEntry& entry, const QString& entryPath, Word& word) {
    // Counted even for codes that add no text, so "%i%f" has two pieces and no longer passes for a
    // lone %i.
    ++word.pieces;
    switch (code.toLatin1()) {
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
        return true;
    case 'i':
        // Only a candidate at this point: finishWord checks that nothing else stood in the word.
        // In "--img=%i" the icon text added here is used in place.
        word.loneIcon = true;
        word.text += entry.icon;
        return true;
    case 'c':
        // Expanded text goes straight into the word and is not scanned again, so a name such as My
        // App stays one argument, and a quote or percent sign in it has no effect.
        word.text += entry.name;
        return true;
    case 'k':
        word.text += entryPath;
        return true;
    case '%':
        word.text += QLatin1Char('%');
        return true;
    default:
        return false;
    }
}

} // namespace

// Works on a value whose string escapes parseDesktopEntry has already undone, so the backslashes
// met here belong to the Exec quoting alone. An empty Exec gives an empty list, not a failure.
std::optional<QStringList> splitExec(const DesktopEntry& entry, const QString& entryPath,
                                     QString* error) {
    const QString& exec = entry.exec;
    QStringList args;
    Word word;
    bool inWord = false;
    bool inQuotes = false;

    // Does nothing between words, so a run of blanks yields no empty arguments.
    auto finishWord = [&] {
        if (!inWord) return;
        if (word.loneIcon && word.pieces == 1 && !word.quoted) {
            if (!entry.icon.isEmpty()) args << QStringLiteral("--icon") << entry.icon;
        } else if (!word.text.isEmpty() || word.quoted) {
            // An unquoted word that was only dropped field codes leaves no argument behind.
            args << word.text;
        }
        // The flags and the count must start afresh too, or one quoted word would make the words
        // after it count as quoted.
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
        // A quote opens or closes grouping without ending the word: a"b c"d becomes the single
        // argument ab cd.
        if (c == QLatin1Char('"')) {
            inQuotes = !inQuotes;
            word.quoted = true;
            continue;
        }
        // Must come before the escape handling below, which reads the character after the
        // backslash.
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
            ++i;
            if (!expandFieldCode(exec[i], entry, entryPath, word)) {
                fail(error,
                     QStringLiteral("its Exec line has the unknown field code %%1").arg(exec[i]));
                return std::nullopt;
            }
            continue;
        }
        // Also reached by a backslash inside quotes that escapes nothing: it is kept, and the next
        // character is handled on its own turn.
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

// NoDisplay is not looked at, so an entry with that flag can still be started.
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
    // The first word can be empty although the list is not, as with an Exec of "" in quotes.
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
    // The program's name as written goes, since its resolved path takes its place: with
    // Terminal=true, "vim -R" becomes the terminal with -e, the full path of vim, and -R.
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
        // A relative Path is taken from fallbackDir; an absolute one is used as it stands.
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

} // namespace kb
