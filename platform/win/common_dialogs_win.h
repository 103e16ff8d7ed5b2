#pragma once

#include "platform/qt/common_dialogs_qt.h"

namespace kb {

// The file and colour dialogs as Qt shows them (its Windows style draws the system's own file
// dialog); the folder picker is the shell's folder browser.
class WinCommonDialogs : public QtCommonDialogs {
public:
    QString browseFolder(QWidget* owner, const QString& title) override;
};

} // namespace kb
