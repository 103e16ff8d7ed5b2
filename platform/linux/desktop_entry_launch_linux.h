#pragma once

#include "platform/launch_feedback.h"
#include "platform/linux/dbus_activation_linux.h"

#include <QString>

namespace kb {

struct DesktopLaunch;

// Starts the application a desktop entry describes as the desktop's own menu would: with
// launch feedback and a startup id when the entry asks for it (StartupNotify=true), through
// the session bus when it is DBusActivatable, else (and when that fails) its Exec line.
class DesktopEntryLauncher {
public:
    void setFeedback(LaunchFeedback* feedback) { feedback_ = feedback; }
    DBusActivation& activation() { return activation_; }

    // False, with the reason, when the entry cannot or must not be started. True once the start
    // is handed on; a bus activation that fails later falls back to the Exec line, and only
    // when that fails too is the reason written to standard error.
    bool start(const QString& path, const QString& fallbackDir, QString* error);

private:
    LaunchFeedback* feedback_ = nullptr;
    DBusActivation activation_;
};

// Starts the planned program detached, without a shell, its standard input on the null
// device; the startup id and activation token of `ticket` go into its environment, and a
// stale one inherited from whoever started the bar never does.
bool startPlannedLaunch(const DesktopLaunch& launch, const LaunchFeedback::Ticket& ticket,
                        QString* error);

} // namespace kb
