#pragma once

#include <QString>

class QWidget;

namespace kb {

// Hands a file, folder or address to the desktop, like the shell's "open" verb. `owner` owns
// anything the desktop shows about it; `directory` is the working directory of a started
// program. Returns whether the request could be handed on (a started program or opener); the
// program itself reports nothing to the user, so callers are free to ignore it.
class Shell {
public:
    virtual ~Shell() = default;
    virtual bool execute(QWidget* owner, const QString& verb, const QString& file,
                         const QString& directory) = 0;
};

} // namespace kb
