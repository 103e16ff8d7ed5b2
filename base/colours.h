#pragma once

#include <cstdint>

namespace kb {

// Colour values as the store keeps them: 0 to 0xFFFFFF is red, green, blue with red in the low
// byte; with the top bit set, 0x80000000 plus a system colour index.
constexpr std::uint32_t kSystemColourFlag = 0x80000000u;
constexpr std::uint32_t kButtonFace = 0x8000000Fu;     // COLOR_BTNFACE
constexpr std::uint32_t kInfoBackground = 0x80000018u; // COLOR_INFOBK
constexpr int kColorActiveBorder = 10;
constexpr int kColorBtnShadow = 16;

} // namespace kb
