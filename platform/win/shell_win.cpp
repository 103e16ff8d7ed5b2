#include "platform/win/shell_win.h"

#include "platform/win/native_window_win.h"
#include "system/win/wide_text_win.h"

#include <QDir>

#include <shellapi.h>

namespace kb {

bool WinShell::execute(QWidget* owner, const QString& verb, const QString& file,
                       const QString& directory) {
    const QString folder = QDir::toNativeSeparators(directory);
    HINSTANCE result = ShellExecuteW(nativeWindow(owner), wide(verb), wide(file), nullptr,
                                     folder.isEmpty() ? nullptr : wide(folder), SW_SHOW);
    lastResult = reinterpret_cast<INT_PTR>(result);
    return lastResult > 32;
}

} // namespace kb
