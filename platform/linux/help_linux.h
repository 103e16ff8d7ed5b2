#pragma once

#include "platform/help.h"

#include <QStringList>

namespace kb {

// The program's HTML help, opened by the desktop's opener (xdg-open). The document is found
// from where the program runs: installed, <prefix>/share/kestrelbar/help/ beside <prefix>/bin/;
// run from its build tree, the source tree's docs/help/. The opener's exit status tells whether
// the desktop could show it: on a system with no program for HTML it ends with a failure.
class DesktopHelp : public Help {
public:
    Result show(QWidget* owner, const QString& file, unsigned command, unsigned data,
                ViewerFailed viewerFailed) override;
    QString document(const QString& file) override;

    // Where the contents page is looked for, first match wins, for a program in `programDir`.
    static QStringList candidates(const QString& programDir);
    // The program that opens the document; tests point it at one of their own.
    QString opener = QStringLiteral("xdg-open");
};

} // namespace kb
