#pragma once

#include "ui/tracked_window.h"

class QPushButton;
class QTextBrowser;
class QUrl;

namespace kb {

class Module1;

// The help document shown by the program itself, for a desktop that has no viewer for it: the
// page in a window of its own, its links to the help's pages followed there, any other link
// handed to the shell.
class HelpWindow : public TrackedWidget {
    Q_OBJECT
public:
    explicit HelpWindow(Module1& app);

    // Loads the document (an HTML file) and shows the window in front.
    void showDocument(const QString& path);

    QTextBrowser* Browser = nullptr;
    QPushButton* BackButton = nullptr;  // "戻る(&B)"
    QPushButton* CloseButton = nullptr; // "閉じる(&C)"

private:
    void followLink(const QUrl& link);

    Module1& app_;
};

} // namespace kb
