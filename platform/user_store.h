#pragma once

#include "base/store_backend.h"

#include <memory>

namespace kb {

// Where the current user's settings are kept on this system. Never null: with no place at all
// the backend keeps nothing, and one line on standard error has said so.
std::unique_ptr<StoreBackend> openUserStore();

} // namespace kb
