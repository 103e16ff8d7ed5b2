/*
 * Asks the shell for the roaming application data folder and returns it with forward slashes, or
 * empty when the call fails.
 */
#include "system/user_folders.h"

#include "system/win/wide_text_win.h"

#include <QDir>

#include <shlobj.h>

namespace kb {

QString userConfigFolder() {
    wchar_t* path = nullptr;
    QString folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &path)))
        folder = QDir::fromNativeSeparators(fromWide(path));
    CoTaskMemFree(path);
    return folder;
}

} // namespace kb
