#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kb {

// A freedesktop desktop entry (a ".desktop" file) as far as starting and naming it goes: the
// keys of its [Desktop Entry] group, string escapes undone.
struct DesktopEntry {
    QString type;
    QString name;
    QString comment;
    // Localised variants of Name and Comment, by their whole key ("Name[ja]").
    QHash<QString, QString> localized;
    QString exec;
    QString tryExec;
    QString path;
    QString icon;
    bool hidden = false;
    bool noDisplay = false;
    bool terminal = false;
};

// What starting an entry comes to: one program with its own argument vector, no shell.
struct DesktopLaunch {
    QString program;
    QStringList arguments;
    QString workingDirectory;
};

// Finds a program the way the system would run it: a name with no slash is searched on PATH, a
// path must name an executable regular file. An empty text when there is none.
using ExecutableLookup = std::function<QString(const QString&)>;
QString findExecutableOnPath(const QString& program);

// Entries larger than this are refused; real ones are a few kilobytes, translations included.
constexpr qint64 kMaxDesktopEntrySize = 1024 * 1024;

// The [Desktop Entry] group of the file's text; nothing, with the reason, when it has none or
// is malformed.
std::optional<DesktopEntry> parseDesktopEntry(const QByteArray& text, QString* error = nullptr);

// The variant of Name or Comment that the locale (as POSIX writes it:
// lang_COUNTRY.ENCODING@MODIFIER) picks: lang_COUNTRY@MODIFIER, then lang_COUNTRY, lang@MODIFIER,
// lang, and the plain key last.
QString localizedValue(const DesktopEntry& entry, const QString& key, const QString& locale);

// The locale that names are shown in: LC_ALL, else LC_MESSAGES, else LANG.
QString messagesLocale();

// Reads and parses an entry from disk: regular files only, at most kMaxDesktopEntrySize bytes.
std::optional<DesktopEntry> readDesktopEntry(const QString& path, QString* error = nullptr);

// Splits an Exec value into arguments: double quotes group, \" \` \$ \\ are escapes inside
// them; field codes for files and addresses are dropped (the bar hands the program none), %i
// becomes "--icon <Icon>", %c the name, %k `entryPath`, %% a percent sign. Nothing, with the
// reason, for an unterminated quote or an unknown field code.
std::optional<QStringList> splitExec(const DesktopEntry& entry, const QString& entryPath,
                                     QString* error = nullptr);

// Everything that decides whether and how the entry starts, without starting it: its type, the
// Hidden flag, TryExec, the Exec line, the terminal for Terminal=true and the working folder
// (Path, else `fallbackDir`).
std::optional<DesktopLaunch> planDesktopLaunch(const DesktopEntry& entry, const QString& entryPath,
                                               const QString& fallbackDir,
                                               const ExecutableLookup& lookup,
                                               QString* error = nullptr);

// Reads the entry at `path` and starts the program it describes, detached. False, with the
// reason, when the entry cannot or must not be started.
bool startDesktopEntry(const QString& path, const QString& fallbackDir, QString* error = nullptr);

// Whether the shell should start `path` as a desktop entry rather than open it as a document.
bool isDesktopEntryPath(const QString& path);

// The picture an entry's Icon names, at about `size` pixels: an absolute file or a name from
// the icon theme. A null image when the entry names none that can be found.
QImage desktopEntryIcon(const QString& path, int size);

} // namespace kb
