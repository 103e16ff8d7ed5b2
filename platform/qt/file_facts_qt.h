#pragma once

#include "platform/file_facts.h"

namespace kb {

class QtFileFacts : public FileFacts {
public:
    bool isPlainFile(const QString& path, bool visibleOnly) override;
    std::optional<QDateTime> lastModified(const QString& path) override;
    QImage extractIcon(const QString& path) override;

protected:
    // The picture a desktop entry (a *.desktop file) names, on a system whose desktop has them
    // (file_facts_linux.h); none by default.
    virtual QImage desktopEntryPicture(const QString& path);
    // A picture file: an icon file or any image format Qt reads, at the large icon's size.
    static QImage pictureFile(const QString& path);
};

} // namespace kb
