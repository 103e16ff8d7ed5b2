#include "platform/linux/desktop_help.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace kb {

QStringList DesktopHelp::candidates(const QString& programDir) {
    const QDir dir(programDir);
    QStringList paths{
        QDir::cleanPath(dir.filePath(QStringLiteral("../share/kestrelbar/help/index.html")))};
#if defined(KB_BUILD_DIR) && defined(KB_SOURCE_HELP_DIR)
    // Only a program still in its build tree reads the source tree; an installed copy never
    // depends on where it was built.
    if (QFileInfo(programDir).canonicalFilePath() ==
        QFileInfo(QStringLiteral(KB_BUILD_DIR)).canonicalFilePath())
        paths.append(
            QDir(QStringLiteral(KB_SOURCE_HELP_DIR)).filePath(QStringLiteral("index.html")));
#endif
    return paths;
}

Help::Result DesktopHelp::show(QWidget*, const QString& file, unsigned, unsigned) {
    // Every command opens the contents page: the document is one HTML page with its own
    // contents section.
    QString document;
    if (!file.isEmpty()) {
        if (QFileInfo(file).isFile()) document = file;
    } else {
        for (const QString& path : candidates(QCoreApplication::applicationDirPath()))
            if (QFileInfo(path).isFile()) {
                document = path;
                break;
            }
    }
    if (document.isEmpty()) return Result::Missing;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(document).absoluteFilePath()))
               ? Result::Opened
               : Result::NoViewer;
}

} // namespace kb
