#include "platform/linux/help_linux.h"

#include "platform/help_document.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

namespace kb {

QStringList DesktopHelp::candidates(const QString& programDir) {
    return helpDocumentCandidates(programDir,
                                  QStringLiteral("../share/kestrelbar/help/index.html"));
}

Help::Result DesktopHelp::show(QWidget*, const QString& file, unsigned, unsigned) {
    // Every command opens the contents page: the document is one HTML page with its own
    // contents section.
    const QString document =
        findHelpDocument(file, candidates(QCoreApplication::applicationDirPath()));
    if (document.isEmpty()) return Result::Missing;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(document)) ? Result::Opened
                                                                    : Result::NoViewer;
}

} // namespace kb
