#pragma once

#include "platform/help.h"

#include <QStringList>

namespace kb {

// The help document (one HTML page) opened with the shell's "open", so the user's browser
// shows it. It is looked for in the "help" folder beside the program.
class ShellHelp : public Help {
public:
    Result show(QWidget* owner, const QString& file, unsigned command, unsigned data,
                ViewerFailed viewerFailed) override;
    QString document(const QString& file) override;
    // Where the contents page is looked for, first match wins, for a program in `programDir`.
    static QStringList candidates(const QString& programDir);
};

} // namespace kb
