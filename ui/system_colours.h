#pragma once

#include <QColor>
#include <cstdint>

namespace kb {

// The colour a stored value shows as (base/colours.h), system colours taken from the
// application's palette.
QColor toQColor(std::uint32_t value);
// The system colour with the given index.
QColor systemColour(int index);

} // namespace kb
