#pragma once

#include <QString>

class QWidget;

namespace kb {

// Opens the program's help document. `command` is the help command (11: the contents and
// index); `file` names the document, empty meaning the program's own. Says whether a viewer was
// started, or why not; the viewer reports its own failures.
class Help {
public:
    static constexpr unsigned kFinder = 0x000B;
    enum class Result { Opened, Missing, NoViewer };

    virtual ~Help() = default;
    virtual Result show(QWidget* owner, const QString& file, unsigned command, unsigned data) = 0;
};

} // namespace kb
