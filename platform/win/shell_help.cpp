#include "platform/win/shell_help.h"

#include "platform/win/native_window.h"
#include "platform/win/win_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <shellapi.h>

namespace kb {

QStringList ShellHelp::candidates(const QString& programDir) {
    QStringList paths{QDir(programDir).filePath(QStringLiteral("help/index.html"))};
#if defined(KB_BUILD_DIR) && defined(KB_SOURCE_HELP_DIR)
    // Only a program still in its build tree reads the source tree.
    if (QFileInfo(programDir).canonicalFilePath() ==
        QFileInfo(QStringLiteral(KB_BUILD_DIR)).canonicalFilePath())
        paths.append(
            QDir(QStringLiteral(KB_SOURCE_HELP_DIR)).filePath(QStringLiteral("index.html")));
#endif
    return paths;
}

QString ShellHelp::document(const QString& file) {
    return firstDocument(file, candidates(QCoreApplication::applicationDirPath()));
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
