#include "skin/skin_files.h"

#include <QDir>
#include <QFileInfo>

namespace kb {

QString skinFilePath(const QString& prefix, const QString& name) {
    const QString exact = prefix + name;
    const QFileInfo info(exact);
    if (info.exists()) return exact;
    // The folder part is taken as it is written; only the file's own name is matched loosely.
    const QDir folder = info.dir();
    const QString wanted = info.fileName();
    if (wanted.isEmpty() || !folder.exists()) return exact;
    const QStringList entries =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QString found;
    for (const QString& entry : entries) {
        if (entry.compare(wanted, Qt::CaseInsensitive) != 0) continue;
        // Of several spellings, the same one every time.
        if (found.isEmpty() || entry < found) found = entry;
    }
    return found.isEmpty() ? exact : folder.filePath(found);
}

} // namespace kb
