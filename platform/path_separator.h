#pragma once

#include <QChar>

namespace kb {

// The character that separates folder names in the paths this platform's users write.
#ifdef _WIN32
inline constexpr QChar kPathSeparator = u'\\';
#else
inline constexpr QChar kPathSeparator = u'/';
#endif

} // namespace kb
