/*
 * Finds the settings folder by trying the environment first and the password database last,
 * passing each candidate through one filter that turns a path that is not absolute into an empty
 * string. An unset variable therefore falls through just as a relative one does.
 */
#include "system/user_folders.h"

#include <QDir>
#include <QFile>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace kb {

namespace {

QString absoluteOrEmpty(const QByteArray& value) {
    const QString path = QFile::decodeName(value);
    return QDir::isAbsolutePath(path) ? QDir::cleanPath(path) : QString();
}

QString homeFolder() {
    if (QString home = absoluteOrEmpty(qgetenv("HOME")); !home.isEmpty()) return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir)
        return {};
    return absoluteOrEmpty(QByteArray(found->pw_dir));
}

} // namespace

QString userConfigFolder() {
    if (QString config = absoluteOrEmpty(qgetenv("XDG_CONFIG_HOME")); !config.isEmpty())
        return config;
    const QString home = homeFolder();
    // An empty home stays empty; appending to it would name "/.config" at the root.
    return home.isEmpty() ? QString() : home + QStringLiteral("/.config");
}

} // namespace kb
