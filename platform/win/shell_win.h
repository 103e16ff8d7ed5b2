#pragma once

#include "platform/shell.h"

namespace kb {

// "open" through ShellExecuteW: the path, no parameters, the given working directory,
// SW_SHOW, the owner's window as the parent of anything the shell shows. The shell's result
// above 32 is success.
class WinShell : public Shell {
public:
    bool execute(QWidget* owner, const QString& verb, const QString& file,
                 const QString& directory) override;
    // The shell's own result of the last call (above 32: started), for the tests.
    long long lastResult = 0;
};

} // namespace kb
