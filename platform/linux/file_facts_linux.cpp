#include "platform/linux/file_facts_linux.h"

#include "formats/desktop_entry.h"
#include "formats/desktop_exec.h"
#include "formats/icon_image.h"
#include "platform/linux/icon_theme_linux.h"
#include "platform/linux/program_path_linux.h"
#include "system/open_regular.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

namespace kb {

namespace {

// The file a program name in an entry stands for, links resolved, as the desktop would run it.
QString programFile(const QString& name) {
    const QString found = findExecutableOnPath(name);
    return found.isEmpty() ? QString() : QFileInfo(found).canonicalFilePath();
}

// A quick look at the entry's raw lines before it is parsed, which costs far more: whether the
// first word of an Exec or TryExec line names the program. It only ever lets too much through
// (a value with a quote or an escape always passes), so the parsed entry decides.
bool mayStartProgram(const QString& entryPath, const QString& program) {
    const std::unique_ptr<QFile> file = openRegularFileDevice(entryPath);
    if (!file) return false;
    const QByteArray text = file->read(kMaxDesktopEntrySize + 1);
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (!line.startsWith("Exec") && !line.startsWith("TryExec")) continue;
        const qsizetype equals = line.indexOf('=');
        if (equals < 0) continue;
        const QByteArray value = line.mid(equals + 1).trimmed();
        if (value.contains('"') || value.contains('\\')) return true;
        const qsizetype space = value.indexOf(' ');
        if (programFile(QString::fromUtf8(space < 0 ? value : value.left(space))) == program)
            return true;
    }
    return false;
}

bool startsProgram(const DesktopEntry& entry, const QString& entryPath, const QString& program) {
    if (entry.type != QLatin1String("Application")) return false;
    if (!entry.tryExec.isEmpty() && programFile(entry.tryExec) == program) return true;
    const std::optional<QStringList> argv = splitExec(entry, entryPath);
    return argv && !argv->isEmpty() && programFile(argv->first()) == program;
}

} // namespace

QStringList LinuxFileFacts::entriesStarting(const QString& program, const QStringList& folders) {
    const QString target = QFileInfo(program).canonicalFilePath();
    if (target.isEmpty()) return {};
    QStringList found;
    QSet<QString> seenIds;
    for (const QString& folder : folders) {
        const QDir root(folder);
        QStringList paths;
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            paths.append(it.next());
        paths.sort();
        for (const QString& path : paths) {
            // The id: the path below the folder with '/' as '-' (kde/a.desktop is kde-a.desktop).
            QString id = root.relativeFilePath(path);
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            if (seenIds.contains(id)) continue;
            seenIds.insert(id);
            // A hidden entry is one the user deleted: it hides the same id further down too.
            if (!mayStartProgram(path, target)) continue;
            const std::optional<DesktopEntry> entry = readDesktopEntry(path);
            if (entry && !entry->hidden && startsProgram(*entry, path, target)) found.append(path);
        }
    }
    return found;
}

// The entry's Icon: a picture file it names, read like any icon file, or a name from the theme.
QImage LinuxFileFacts::desktopEntryPicture(const QString& path) {
    const std::optional<DesktopEntry> entry = readDesktopEntry(path);
    if (!entry || entry->icon.isEmpty()) return {};
    if (QFileInfo(entry->icon).isAbsolute()) return pictureFile(entry->icon);
    return toLargeIcon(namedIcon(entry->icon, kLargeIconSize));
}

QImage LinuxFileFacts::extractIcon(const QString& path) {
    QImage icon = QtFileFacts::extractIcon(path);
    if (!icon.isNull() || isDesktopEntryPath(path)) return icon;
    // Only a program: a document or a folder has no icon of its own, as on Windows.
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || !info.isExecutable()) return {};
    const QStringList folders =
        QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    // The first entry whose icon can be found: one naming an icon that no theme holds is
    // passed over for another that starts the same program.
    for (const QString& entry : entriesStarting(path, folders)) {
        icon = QtFileFacts::extractIcon(entry);
        if (!icon.isNull()) return icon;
    }
    return {};
}

} // namespace kb
