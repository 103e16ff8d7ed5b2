#include "platform/user_store.h"

#include "base/ini_file_store.h"
#include "system/user_folders.h"

#include <cstdio>

namespace kb {

std::unique_ptr<StoreBackend> openUserStore() {
    const QString folder = userConfigFolder();
    if (folder.isEmpty()) {
        std::fprintf(stderr, "kestrelbar: there is no home folder (HOME is not set and the "
                             "password database gives none); settings are not saved\n");
        return std::make_unique<IniFileStore>(QString());
    }
    return std::make_unique<IniFileStore>(folder + QStringLiteral("/Kestrelbar/Kestrelbar.conf"));
}

bool userStoreFailuresNeedABox() {
    // A desktop keeps what its programs write to standard error (the session's journal).
    return false;
}

} // namespace kb
