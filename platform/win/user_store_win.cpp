#include "platform/user_store.h"

#include "platform/win/registry_store_win.h"

namespace kb {

std::unique_ptr<StoreBackend> openUserStore() {
    return std::make_unique<RegistryStore>();
}

bool userStoreFailuresNeedABox() {
    return true;
}

} // namespace kb
