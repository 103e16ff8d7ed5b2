#include "platform/win/help_win.h"

#include "platform/help_document.h"

#include "platform/win/native_window_win.h"
#include "system/win/wide_text_win.h"

#include <QCoreApplication>
#include <QDir>

#include <shellapi.h>

namespace kb {

QStringList ShellHelp::candidates(const QString& programDir) {
    return helpDocumentCandidates(programDir, QStringLiteral("help/index.html"));
}

QString ShellHelp::document(const QString& file) {
    return findHelpDocument(file, candidates(QCoreApplication::applicationDirPath()));
}

// The shell reports at once whether it found a program for the document; nothing reports
// later, so `viewerFailed` is never called.
Help::Result ShellHelp::show(QWidget* owner, const QString& file, unsigned, unsigned,
                             ViewerFailed) {
    const QString path = document(file);
    if (path.isEmpty()) return Result::Missing;
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nativeWindow(owner), L"open", wide(QDir::toNativeSeparators(path)), nullptr,
                      nullptr, SW_SHOW));
    return result > 32 ? Result::Opened : Result::NoViewer;
}

} // namespace kb
