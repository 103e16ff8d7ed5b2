#pragma once

#include "formats/byte_source.h"
#include "system/open_regular.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

namespace kb {

// The bytes of a regular file, opened through openRegularFileDevice: anything but a regular
// file gives no source. Reads stay within `budget`.
std::unique_ptr<ByteSource> openRegularFile(const QString& path, qint64 budget);

// Up to `limit` bytes of such a file; `*truncated` tells whether more followed.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 limit,
                                          FileRefusal* why = nullptr, bool* truncated = nullptr);

} // namespace kb
