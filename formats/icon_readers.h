#pragma once

#include <QImage>

namespace kb {

class ByteSource;

// The large icon of an icon file (.ico): null when the bytes are no icon file or its chosen
// image cannot be read.
QImage readIcoFile(ByteSource& source);

// The large icon of the first icon group in a Windows program or library (a PE file), as the
// shell's extraction of icon 0 finds it. Every offset and count in the file is checked against
// the file, so a truncated or malformed resource table gives a null image, never a fault.
QImage readPeIcon(ByteSource& source);

} // namespace kb
