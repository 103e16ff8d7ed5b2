#pragma once

#include "platform/file_facts.h"

namespace kb {

class QtFileFacts : public FileFacts {
public:
    bool isPlainFile(const QString& path, bool visibleOnly) override;
    std::optional<QDateTime> lastModified(const QString& path) override;
    QImage extractIcon(const QString& path) override;
};

} // namespace kb
