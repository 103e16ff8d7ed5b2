#pragma once

#include "platform/qt/file_facts_qt.h"

namespace kb {

// File facts as Qt gives them, and the pictures desktop entries name, found in the icon theme.
class LinuxFileFacts : public QtFileFacts {
protected:
    QImage desktopEntryPicture(const QString& path) override;
};

} // namespace kb
