#pragma once

#include "base/store_backend.h"

#include <memory>

namespace kb {

// Where the current user's settings are kept on this system. Never null: with no place at all
// the backend keeps nothing, and one line on standard error has said so.
std::unique_ptr<StoreBackend> openUserStore();

// Whether a store that cannot be written has to be said in a message box, because nobody sees
// standard error: on Windows, a program started from the Start menu has none.
bool userStoreFailuresNeedABox();

} // namespace kb
