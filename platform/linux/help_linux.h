#pragma once

#include "platform/help.h"

#include <QStringList>

namespace kb {

// The program's HTML help, opened in the desktop's viewer. The document is found from where
// the program runs: installed, <prefix>/share/kestrelbar/help/ beside <prefix>/bin/; run from
// its build tree, the source tree's docs/help/.
class DesktopHelp : public Help {
public:
    Result show(QWidget* owner, const QString& file, unsigned command, unsigned data) override;

    // Where the contents page is looked for, first match wins, for a program in `programDir`.
    static QStringList candidates(const QString& programDir);
};

} // namespace kb
