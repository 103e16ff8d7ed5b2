/*
 * Copies the bar's own environment for a program to be started, with the two startup variables
 * taken from the arguments alone.
 */
#include "platform/linux/launch_environment_linux.h"

namespace kb {

QProcessEnvironment launchEnvironment(const QString& startupId, const QString& activationToken) {
    static const QString kStartupId = QStringLiteral("DESKTOP_STARTUP_ID");
    static const QString kActivationToken = QStringLiteral("XDG_ACTIVATION_TOKEN");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removed first, so that an empty argument leaves the variable unset instead of handing on an
    // inherited value.
    env.remove(kStartupId);
    env.remove(kActivationToken);
    if (!startupId.isEmpty()) env.insert(kStartupId, startupId);
    if (!activationToken.isEmpty()) env.insert(kActivationToken, activationToken);
    return env;
}

} // namespace kb
