#pragma once

#include "platform/qt/file_facts_qt.h"

#include <QStringList>

namespace kb {

// File facts as Qt gives them, the pictures desktop entries name, found in the icon theme, and
// for a program, which carries no icon of its own on Linux, the icon of the installed desktop
// entry that starts it: the desktop shows it so, and so does the tip.
class LinuxFileFacts : public QtFileFacts {
public:
    QImage extractIcon(const QString& path) override;

    // The desktop entries that start `program` (a path), in the order the desktop ranks them:
    // the folders given first to last (an entry's id found in an earlier folder hides the same
    // id in a later one), and by name within a folder. An entry starts the program when the
    // program of its Exec line, or its TryExec, is that very file.
    static QStringList entriesStarting(const QString& program, const QStringList& folders);

protected:
    QImage desktopEntryPicture(const QString& path) override;
};

} // namespace kb
