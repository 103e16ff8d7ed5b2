#pragma once

#include "platform/qt/file_facts_qt.h"

namespace kb {

// File facts with the system's own answers where it has them: the hidden and system
// attributes, and the shell's icon extraction (ExtractIconW).
class WinFileFacts : public QtFileFacts {
public:
    bool isPlainFile(const QString& path, bool visibleOnly) override;
    QImage extractIcon(const QString& path) override;
};

} // namespace kb
