#pragma once

#include <cstdint>
#include <vector>

namespace kb {

// The X keysyms that carry the key a Windows virtual-key code names (letters by their label,
// so that the layout is respected). Empty for a code that names no key.
std::vector<std::uint32_t> keysymsForVirtualKey(int virtualKey);

// The evdev key code for the code when no keysym finds it (F13 to F24 usually carry other
// symbols); 0 when there is none.
int evdevFallbackForVirtualKey(int virtualKey);

// GetAsyncKeyState's two bits from a key's present state: bit 15 while it is down, bit 0 when it
// went down since the key's previous query (each query clears it). A key seen for the first time
// while down counts as just pressed.
class KeyTransitions {
public:
    std::int16_t answer(int virtualKey, bool down);

private:
    std::vector<bool> seenDown_ = std::vector<bool>(256, false);
};

} // namespace kb
