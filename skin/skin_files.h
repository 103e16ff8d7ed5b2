#pragma once

#include <QString>

namespace kb {

// The path of one file of a skin: `prefix` (the folder text, used as it stands) followed by
// `name`. Skins made on Windows were named on a file system that ignores case, so when no
// file has exactly that name, a file in the same folder whose name differs only in case
// stands in for it. The exact path comes back when neither exists.
QString skinFilePath(const QString& prefix, const QString& name);

} // namespace kb
