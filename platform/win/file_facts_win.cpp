#include "platform/win/file_facts_win.h"

#include "formats/icon_image.h"
#include "system/open_regular.h"
#include "system/win/wide_text_win.h"

#include <QDir>

#include <shellapi.h>

namespace kb {

bool WinFileFacts::isPlainFile(const QString& path, bool visibleOnly) {
    if (!QtFileFacts::isPlainFile(path, false)) return false;
    if (!visibleOnly) return true;
    const DWORD attributes = GetFileAttributesW(wide(QDir::toNativeSeparators(path)));
    return attributes != INVALID_FILE_ATTRIBUTES &&
           !(attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
}

QImage WinFileFacts::extractIcon(const QString& path) {
    // The shell opens what it is given; only a regular file is handed to it.
    if (!openRegularFileDevice(path)) return {};
    // 1 is the shell's answer for a file that is no program, library or icon file.
    HICON icon = ExtractIconW(GetModuleHandleW(nullptr), wide(QDir::toNativeSeparators(path)), 0);
    if (!icon || reinterpret_cast<INT_PTR>(icon) == 1) return {};
    QImage image = QImage::fromHICON(icon);
    DestroyIcon(icon);
    return toLargeIcon(image);
}

} // namespace kb
