#pragma once

#include "formats/byte_source.h"

#include <QString>
#include <memory>

namespace kb {

// The bytes of a regular file, opened so that a FIFO, a device or a socket named by the path
// can never block: anything but a regular file gives no source. Reads stay within `budget`.
std::unique_ptr<ByteSource> openRegularFile(const QString& path, qint64 budget);

} // namespace kb
