#pragma once

#include <QString>

namespace kb {

// The copyright line that the splash and the about box both show.
QString copyrightLine();

} // namespace kb
