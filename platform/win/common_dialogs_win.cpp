#include "platform/win/common_dialogs_win.h"

#include "platform/win/native_window_win.h"
#include "system/win/wide_text_win.h"

#include <QDir>

#include <shlobj.h>

namespace kb {

QString WinCommonDialogs::browseFolder(QWidget* owner, const QString& title) {
    wchar_t display[MAX_PATH] = {};
    BROWSEINFOW info{};
    info.hwndOwner = nativeWindow(owner);
    info.pidlRoot = nullptr; // the desktop, the top of the user's namespace
    info.pszDisplayName = display;
    info.lpszTitle = wide(title);
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&info);
    if (!item) return {};
    wchar_t path[MAX_PATH] = {};
    const bool hasPath = SHGetPathFromIDListW(item, path);
    CoTaskMemFree(item);
    return hasPath ? fromWide(path) : QString();
}

} // namespace kb
