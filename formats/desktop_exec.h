#pragma once

#include "formats/desktop_entry.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kb {

// What starting an entry comes to: one program with its own argument vector, no shell.
struct DesktopLaunch {
    QString program;
    QStringList arguments;
    QString workingDirectory;
};

// Finds a program the way the system would run it (findExecutableOnPath on Linux): the full
// path of an installed program, an empty text when there is none.
using ExecutableLookup = std::function<QString(const QString&)>;

// Splits an Exec value into arguments: double quotes group, \" \` \$ \\ are escapes inside
// them; field codes for files and addresses are dropped (the bar hands the program none), %i
// becomes "--icon <Icon>", %c the (translated) name, %k `entryPath`, %% a percent sign.
// Nothing, with the reason, for an unterminated quote, an unknown field code or a lone
// backslash at the end.
std::optional<QStringList> splitExec(const DesktopEntry& entry, const QString& entryPath,
                                     QString* error = nullptr);

// Whether the entry may be started at all, whichever way: its type, the Hidden flag, TryExec.
bool desktopEntryStartable(const DesktopEntry& entry, const ExecutableLookup& lookup,
                           QString* error = nullptr);

// Everything that decides whether and how the entry's program starts, without starting it:
// desktopEntryStartable, the Exec line, the terminal for Terminal=true and the working folder
// (Path, else `fallbackDir`).
std::optional<DesktopLaunch> planDesktopLaunch(const DesktopEntry& entry, const QString& entryPath,
                                               const QString& fallbackDir,
                                               const ExecutableLookup& lookup,
                                               QString* error = nullptr);

} // namespace kb
