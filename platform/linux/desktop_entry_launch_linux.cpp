#include "platform/linux/desktop_entry_launch_linux.h"

#include "formats/desktop_exec.h"
#include "platform/linux/detached_start_linux.h"
#include "platform/linux/launch_environment_linux.h"
#include "platform/linux/program_path_linux.h"

#include <QFileInfo>

#include <cstdio>
#include <memory>
#include <optional>

namespace kb {

namespace {

QString bothFailed(const QString& busName, const QString& busError, const QString& execError) {
    return QStringLiteral("activating %1 on the session bus failed (%2), and so did its Exec "
                          "line: %3")
        .arg(busName, busError, execError);
}

} // namespace

bool startPlannedLaunch(const DesktopLaunch& launch, const LaunchFeedback::Ticket& ticket,
                        QString* error) {
    QString why;
    if (startDetachedProgram(
            {launch.program, launch.arguments, launch.workingDirectory,
             launchEnvironment(ticket.startupId, ticket.activationToken).toStringList()},
            &why))
        return true;
    *error = QStringLiteral("%1 could not be started: %2").arg(launch.program, why);
    return false;
}

bool DesktopEntryLauncher::start(const QString& path, const QString& fallbackDir, QString* error) {
    const std::optional<DesktopEntry> entry = readDesktopEntry(path, error);
    if (!entry) return false;
    if (!desktopEntryStartable(*entry, findExecutableOnPath, error)) return false;
    const QString entryPath = QFileInfo(path).absoluteFilePath();
    QString execError;
    const std::optional<DesktopLaunch> launch =
        planDesktopLaunch(*entry, entryPath, fallbackDir, findExecutableOnPath, &execError);
    const QString busName = entry->dbusActivatable ? desktopEntryBusName(entryPath) : QString();
    if (!launch && busName.isEmpty()) {
        *error = execError;
        return false;
    }

    // What the fallback needs, kept for a bus answer that comes later.
    struct Pending {
        DesktopLaunch launch;
        bool planned = false;
        LaunchFeedback::Ticket ticket;
        QString execError, busName, entryPath;
    };
    auto pending = std::make_shared<Pending>();
    pending->planned = launch.has_value();
    if (launch) pending->launch = *launch;
    pending->execError = execError;
    pending->busName = busName;
    pending->entryPath = entryPath;
    if (feedback_ && entry->startupNotify) {
        LaunchFeedback::Item item;
        item.name = entry->name;
        item.icon = entry->icon;
        item.program = launch ? launch->program : busName;
        item.applicationId = entryPath;
        item.wmClass = entry->startupWmClass;
        pending->ticket = feedback_->announce(item);
    }
    LaunchFeedback* feedback = feedback_;
    // The Exec line, when the bus is not the way; the reason in `why` when it fails too.
    auto startExec = [feedback, pending](QString* why) {
        *why = pending->execError;
        if (pending->planned && startPlannedLaunch(pending->launch, pending->ticket, why))
            return true;
        if (feedback) feedback->withdraw(pending->ticket);
        return false;
    };
    QString why;
    if (busName.isEmpty()) {
        if (startExec(&why)) return true;
        *error = why;
        return false;
    }
    auto fallBack = [startExec, pending](const QString& busError) {
        QString why;
        if (busError.isEmpty() || startExec(&why)) return;
        std::fprintf(stderr, "kestrelbar: cannot open %s: %s\n", qPrintable(pending->entryPath),
                     qPrintable(bothFailed(pending->busName, busError, why)));
    };
    QString busError;
    if (activation_.activate(busName, pending->ticket.startupId, pending->ticket.activationToken,
                             fallBack, &busError))
        return true;
    if (startExec(&why)) return true;
    *error = bothFailed(busName, busError, why);
    return false;
}

} // namespace kb
