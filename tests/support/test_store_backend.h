#pragma once

#include "base/store_backend.h"

#include <QTemporaryDir>
#include <memory>

namespace kb {

// A fresh store of this system's own kind, kept inside `dir`: the store tests that hold for
// every backend run against it. Each call gives another object on the same values, as a
// second running copy would see them.
std::unique_ptr<StoreBackend> makeTestBackend(QTemporaryDir& dir);

} // namespace kb
