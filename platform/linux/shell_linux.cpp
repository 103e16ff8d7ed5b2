#include "platform/linux/shell_linux.h"

#include "formats/desktop_entry.h"
#include "platform/linux/detached_start_linux.h"
#include "platform/linux/launch_environment_linux.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cstdio>

namespace kb {

namespace {

bool looksLikeUrl(const QString& file) {
    // A scheme of two or more characters and a colon; "C:" style drive letters are no scheme.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(file).hasMatch();
}

void report(const QString& file, const QString& why) {
    std::fprintf(stderr, "kestrelbar: cannot open %s: %s\n", qPrintable(file), qPrintable(why));
}

// Starts the program itself, no shell in between: every character of its name is just that.
bool startProgram(const QString& program, const QStringList& args, const QString& directory,
                  QString* error) {
    return startDetachedProgram({program, args, directory, launchEnvironment().toStringList()},
                                error);
}

} // namespace

bool LinuxShell::execute(QWidget*, const QString& verb, const QString& file,
                         const QString& directory) {
    Q_UNUSED(verb); // "open" is the only verb the program uses
    if (file.isEmpty()) return false;
    // A relative path means what it means in the working directory handed over; a name that
    // only looks like an address ("notes:today") but names a file there is that file.
    QFileInfo info(QDir(directory).absoluteFilePath(file));
    const bool isFile = file.startsWith(QLatin1Char('/')) || info.exists() || !looksLikeUrl(file);
    QString target = file;
    QString error;
    if (isFile) {
        target = info.absoluteFilePath();
        // A bare name ("xterm") that names nothing in the directory is a program on the
        // search path, as a shell would find it; it is started directly all the same.
        if (!info.exists() && !file.contains(QLatin1Char('/'))) {
            const QString found = QStandardPaths::findExecutable(file);
            if (!found.isEmpty()) {
                if (startProgram(found, {}, directory, &error)) return true;
                report(file, error);
                return false;
            }
        }
        if (!info.exists()) {
            report(file, QStringLiteral("no such file or folder"));
            return false;
        }
        // A FIFO, a device or a socket blocks or floods whatever reads it: the opener's
        // choice (a browser for a FIFO ".desktop") would hang on it and never end.
        if (!info.isFile() && !info.isDir()) {
            report(file, QStringLiteral("it is not a regular file or a folder"));
            return false;
        }
        // A desktop entry starts the application it describes, not an editor.
        if (isDesktopEntryPath(target)) {
            if (desktopEntries.start(target, directory, &error)) return true;
            report(file, error);
            return false;
        }
        if (info.isFile() && info.isExecutable()) {
            if (startProgram(target, {}, directory, &error)) return true;
            // Not a program after all (a document with the executable bit, as on a mounted
            // Windows drive, or a script without "#!"): the desktop's opener decides.
        }
    }
    // The opener takes an absolute path or an address, so nothing it is given starts with '-'.
    if (startProgram(opener, {target}, directory, &error)) return true;
    report(file, error);
    return false;
}

} // namespace kb
