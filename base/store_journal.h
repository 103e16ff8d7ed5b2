#pragma once

#include "base/store_backend.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <optional>

namespace kb {

// One user action's values as a single block of bytes, which a backend stores in one write
// before it applies them, so that an action cut short by a kill can be applied again whole at
// the next start. A magic word, a count, then each value's section, key and text, each as a
// 32-bit little-endian count of UTF-16 units followed by those units.
QByteArray encodeJournal(const QList<StoreWrite>& writes);

// The values, in their order; nothing when the bytes are not a whole journal (cut short,
// trailing bytes, another program's data).
std::optional<QList<StoreWrite>> decodeJournal(QByteArrayView bytes);

} // namespace kb
