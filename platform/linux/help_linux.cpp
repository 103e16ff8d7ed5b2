#include "platform/linux/help_linux.h"

#include "platform/help_document.h"
#include "platform/linux/launch_environment_linux.h"

#include <QCoreApplication>
#include <QProcess>
#include <QUrl>

#include <unistd.h>

namespace kb {

QStringList DesktopHelp::candidates(const QString& programDir) {
    return helpDocumentCandidates(programDir,
                                  QStringLiteral("../share/kestrelbar/help/index.html"));
}

QString DesktopHelp::document(const QString& file) {
    return findHelpDocument(file, candidates(QCoreApplication::applicationDirPath()));
}

Help::Result DesktopHelp::show(QWidget*, const QString& file, unsigned, unsigned,
                               ViewerFailed viewerFailed) {
    // Every command opens the contents page: the document is one HTML page with its own
    // contents section.
    const QString path = document(file);
    if (path.isEmpty()) return Result::Missing;
    // No parent: the opener may run the viewer itself until the user closes it, and neither it
    // nor the viewer is ended with the bar. The object goes when the opener ends.
    auto* process = new QProcess;
    process->setProgram(opener);
    process->setArguments({QUrl::fromLocalFile(path).toString()});
    process->setProcessEnvironment(launchEnvironment());
    process->setStandardInputFile(QProcess::nullDevice());
    // A session of its own, as every program the bar starts: an interrupt at the bar's
    // terminal does not end the viewer.
    process->setChildProcessModifier([] { ::setsid(); });
    // What the opener says about a failure ("no method available") still reaches the log.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process, &QProcess::finished, process,
                     [process, viewerFailed](int code, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if ((status != QProcess::NormalExit || code != 0) && viewerFailed)
                             viewerFailed();
                     });
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return Result::NoViewer;
    }
    return Result::Opened;
}

} // namespace kb
