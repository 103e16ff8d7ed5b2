#pragma once

#include "formats/byte_source.h"
#include "system/open_regular.h"

#include <QString>
#include <memory>

namespace kb {

// The bytes of a regular file, opened through openRegularFileDevice: anything but a regular
// file gives no source. Reads stay within `budget`.
std::unique_ptr<ByteSource> openRegularFile(const QString& path, qint64 budget);

} // namespace kb
