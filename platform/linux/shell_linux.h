#pragma once

#include "platform/linux/desktop_entry_launch_linux.h"
#include "platform/shell.h"

namespace kb {

// "open" on Linux: an executable regular file is started directly, detached, without a shell
// in between; anything else (a document, a folder, an address) goes to the desktop's opener.
// A bare name with no slash that names nothing in the working directory is a program looked
// up in PATH, as the shell on Windows finds "notepad".
class LinuxShell : public Shell {
public:
    bool execute(QWidget* owner, const QString& verb, const QString& file,
                 const QString& directory) override;
    // The program that opens non-executables; tests point it at a recorder.
    QString opener = QStringLiteral("xdg-open");
    // Starts the applications that desktop entries describe.
    DesktopEntryLauncher desktopEntries;
};

} // namespace kb
