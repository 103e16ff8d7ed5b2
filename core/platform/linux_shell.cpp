#include "linux_shell.h"

#include "desktop_entry.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <cstdio>

namespace kb {

namespace {

bool looksLikeUrl(const QString& file) {
    // A scheme of two or more letters and a colon; "C:" style drive letters are no scheme.
    QUrl url(file, QUrl::StrictMode);
    return url.isValid() && url.scheme().size() > 1 && !file.startsWith(QLatin1Char('/'));
}

void report(const QString& file, const QString& why) {
    std::fprintf(stderr, "kestrelbar: cannot open %s: %s\n", qPrintable(file), qPrintable(why));
}

} // namespace

bool LinuxShell::execute(QWidget*, const QString& verb, const QString& file,
                         const QString& directory) {
    Q_UNUSED(verb); // "open" is the only verb the program uses
    if (file.isEmpty())
        return false;
    QString target = file;
    QFileInfo info(file);
    if (!looksLikeUrl(file)) {
        // A relative path means what it means in the working directory handed over.
        if (info.isRelative())
            info.setFile(QDir(directory).absoluteFilePath(file));
        target = info.absoluteFilePath();
        QString why; // a desktop entry starts the application it describes, not an editor
        if (isDesktopEntryPath(target))
            return startDesktopEntry(target, directory, &why) || (report(file, why), false);
        if (info.isFile() && info.isExecutable()) {
            QProcess process;
            process.setProgram(target);
            process.setWorkingDirectory(directory);
            qint64 pid = 0;
            if (process.startDetached(&pid))
                return true;
            report(file, process.errorString());
            return false;
        }
        if (!info.exists()) {
            report(file, QStringLiteral("no such file or folder"));
            return false;
        }
    }
    // The opener takes an absolute path or an address, so nothing it is given starts with '-'.
    QProcess process;
    process.setProgram(opener);
    process.setArguments({target});
    process.setWorkingDirectory(directory);
    if (process.startDetached())
        return true;
    report(file, process.errorString());
    return false;
}

} // namespace kb
