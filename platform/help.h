#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace kb {

// Opens the program's help document in the desktop's own viewer. `command` is the help
// command (11: the contents and index); `file` names the document, empty meaning the
// program's own. Says whether a viewer was started, or why not. A viewer that was started and
// then reports that it could not show the document calls `viewerFailed`, later, on the
// user-interface thread; one that shows it, or cannot say, never does.
class Help {
public:
    static constexpr unsigned kFinder = 0x000B;
    enum class Result { Opened, Missing, NoViewer };
    using ViewerFailed = std::function<void()>;

    virtual ~Help() = default;
    virtual Result show(QWidget* owner, const QString& file, unsigned command, unsigned data,
                        ViewerFailed viewerFailed) = 0;
    // The document that `show` opens for `file`, as an absolute path; empty when it is missing.
    virtual QString document(const QString& file) = 0;
};

} // namespace kb
