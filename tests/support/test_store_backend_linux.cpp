/*
 * Builds the test store on the INI file backend, in one file inside `dir`.
 */
#include "tests/support/test_store_backend.h"

#include "base/ini_file_store.h"

namespace kb {

std::unique_ptr<StoreBackend> makeTestBackend(QTemporaryDir& dir) {
    return std::make_unique<IniFileStore>(dir.filePath(QStringLiteral("Kestrelbar.conf")));
}

} // namespace kb
