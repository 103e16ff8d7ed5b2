#pragma once

#include <QString>

namespace kb {

// Finds a program the way the system would run it: a name with no slash is searched on PATH, a
// path must name an executable regular file. An empty text when there is none.
QString findExecutableOnPath(const QString& program);

} // namespace kb
