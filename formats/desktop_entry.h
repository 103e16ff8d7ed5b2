#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace kb {

// A freedesktop desktop entry (a ".desktop" file) as far as starting and naming it goes: the
// keys of its [Desktop Entry] group, string escapes undone. Name, Comment and Icon are the
// variants for the user's language (Name[ja]) where the entry has one.
struct DesktopEntry {
    QString type;
    QString name;
    QString comment;
    QString exec;
    QString tryExec;
    QString path;
    QString icon;
    QString startupWmClass;
    bool hidden = false;
    bool noDisplay = false;
    bool terminal = false;
    bool startupNotify = false;   // the program ends the desktop's launch feedback itself
    bool dbusActivatable = false; // started through org.freedesktop.Application on the bus
};

// Entries larger than this are refused; real ones are a few kilobytes, translations included.
constexpr qint64 kMaxDesktopEntrySize = 1024 * 1024;

// The locales whose translations the user reads, most wanted first, as the environment gives
// them: LANGUAGE's list, then the first set of LC_ALL, LC_MESSAGES and LANG.
QStringList messageLocales();

// The keys a translated value is looked up under for one locale name, best match first:
// "ja_JP.UTF-8@mod" gives ja_JP@mod, ja_JP, ja@mod, ja. Nothing for C and POSIX.
QStringList localeKeyVariants(const QString& locale);

// The [Desktop Entry] group of the file's text, translated values picked for `locales`;
// nothing, with the reason, when the file is malformed: its first group is another one, a key
// stands before any group, a line of the group is not valid UTF-8.
std::optional<DesktopEntry> parseDesktopEntry(const QByteArray& text, QString* error = nullptr,
                                              const QStringList& locales = messageLocales());

// Reads and parses an entry from disk: regular files only, at most kMaxDesktopEntrySize bytes.
std::optional<DesktopEntry> readDesktopEntry(const QString& path, QString* error = nullptr);

// The name the entry is known by on the session bus when it is DBusActivatable: its file name
// without ".desktop", when that is a valid well-known bus name. Empty otherwise.
QString desktopEntryBusName(const QString& path);

// Whether the shell should start `path` as a desktop entry rather than open it as a document.
bool isDesktopEntryPath(const QString& path);

} // namespace kb
