#include "platform/help_document.h"

#include <QDir>
#include <QFileInfo>

namespace kb {

QStringList helpDocumentCandidates(const QString& programDir, const QString& installed) {
    QStringList paths{QDir::cleanPath(QDir(programDir).filePath(installed))};
#if defined(KB_BUILD_DIR) && defined(KB_SOURCE_HELP_DIR)
    if (QFileInfo(programDir).canonicalFilePath() ==
        QFileInfo(QStringLiteral(KB_BUILD_DIR)).canonicalFilePath())
        paths.append(
            QDir(QStringLiteral(KB_SOURCE_HELP_DIR)).filePath(QStringLiteral("index.html")));
#endif
    return paths;
}

QString findHelpDocument(const QString& file, const QStringList& candidates) {
    const QStringList paths = file.isEmpty() ? candidates : QStringList{file};
    for (const QString& path : paths)
        if (QFileInfo(path).isFile()) return QFileInfo(path).absoluteFilePath();
    return {};
}

} // namespace kb
