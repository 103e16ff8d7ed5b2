#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kb {

// What a started program gets: its arguments, its working directory and, when given, its whole
// environment as NAME=value entries (otherwise the bar's own).
struct DetachedProgram {
    QString program; // a path, or a bare name looked up in PATH
    QStringList arguments;
    QString workingDirectory;
    std::optional<QStringList> environment;
};

// Starts a program that lives on its own: no shell in between, standard input from /dev/null,
// a session of its own, and reparented away from the bar at once (its parent ends before this
// returns), so that it outlives the bar and never waits as a zombie for the bar to reap it.
// Returns false with the reason when it could not be started, the program's exec included.
bool startDetachedProgram(const DetachedProgram& what, QString* error);

} // namespace kb
