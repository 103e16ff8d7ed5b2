/*
 * Translates virtual-key codes to X keysyms and turns a key's up or down state into a two-bit
 * answer. Letters, digits, keypad digits and function keys are computed by offset from the first
 * of their run; other codes are looked up in a table. An evdev code serves as fallback for F13 to
 * F24. KeyTransitions works apart from these and remembers the last state given for each code.
 */
#include "platform/x11/virtual_keys_x11.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

namespace kb {

namespace {

// The keys outside the runs of letters, digits and function keys that keysymsForVirtualKey
// computes: a code, then up to two keysyms (0 where a key has only one).
struct NamedKey {
    int virtualKey;
    std::uint32_t keysyms[2];
};

// Both sides of a modifier share the general code, as 0x10 does for Shift, while 0xA0 and 0xA1
// name one side each.
constexpr NamedKey kNamedKeys[] = {
    {0x08, {XK_BackSpace, 0}},
    {0x09, {XK_Tab, XK_ISO_Left_Tab}},
    {0x0C, {XK_KP_Begin, XK_Clear}},
    {0x0D, {XK_Return, XK_KP_Enter}},
    {0x10, {XK_Shift_L, XK_Shift_R}},
    {0x11, {XK_Control_L, XK_Control_R}},
    {0x12, {XK_Alt_L, XK_Alt_R}},
    {0x13, {XK_Pause, 0}},
    {0x14, {XK_Caps_Lock, 0}},
    {0x1B, {XK_Escape, 0}},
    {0x1C, {XK_Henkan, 0}},
    {0x1D, {XK_Muhenkan, 0}},
    {0x20, {XK_space, 0}},
    {0x21, {XK_Prior, 0}},
    {0x22, {XK_Next, 0}},
    {0x23, {XK_End, 0}},
    {0x24, {XK_Home, 0}},
    {0x25, {XK_Left, 0}},
    {0x26, {XK_Up, 0}},
    {0x27, {XK_Right, 0}},
    {0x28, {XK_Down, 0}},
    {0x2C, {XK_Print, 0}},
    {0x2D, {XK_Insert, 0}},
    {0x2E, {XK_Delete, 0}},
    {0x5B, {XK_Super_L, 0}},
    {0x5C, {XK_Super_R, 0}},
    {0x5D, {XK_Menu, 0}},
    {0x6A, {XK_KP_Multiply, 0}},
    {0x6B, {XK_KP_Add, 0}},
    {0x6C, {XK_KP_Separator, 0}},
    {0x6D, {XK_KP_Subtract, 0}},
    {0x6E, {XK_KP_Decimal, 0}},
    {0x6F, {XK_KP_Divide, 0}},
    {0x90, {XK_Num_Lock, 0}},
    {0x91, {XK_Scroll_Lock, 0}},
    {0xA0, {XK_Shift_L, 0}},
    {0xA1, {XK_Shift_R, 0}},
    {0xA2, {XK_Control_L, 0}},
    {0xA3, {XK_Control_R, 0}},
    {0xA4, {XK_Alt_L, 0}},
    {0xA5, {XK_Alt_R, 0}},
    {0xBA, {XK_semicolon, 0}},
    {0xBB, {XK_equal, 0}},
    {0xBC, {XK_comma, 0}},
    {0xBD, {XK_minus, 0}},
    {0xBE, {XK_period, 0}},
    {0xBF, {XK_slash, 0}},
    {0xC0, {XK_grave, 0}},
    {0xDB, {XK_bracketleft, 0}},
    {0xDC, {XK_backslash, 0}},
    {0xDD, {XK_bracketright, 0}},
    {0xDE, {XK_apostrophe, 0}},
    {0xE2, {XK_less, 0}},
};

} // namespace

std::vector<std::uint32_t> keysymsForVirtualKey(int vk) {
    // Letter codes equal the capitals' ASCII values and the keysym runs are contiguous: 'C' is 2
    // past 'A', giving XK_c and XK_C.
    if (vk >= 'A' && vk <= 'Z')
        return {static_cast<std::uint32_t>(XK_a + (vk - 'A')),
                static_cast<std::uint32_t>(XK_A + (vk - 'A'))};
    if (vk >= '0' && vk <= '9') return {static_cast<std::uint32_t>(XK_0 + (vk - '0'))};
    if (vk >= 0x60 && vk <= 0x69) // VK_NUMPAD0 to 9
        return {static_cast<std::uint32_t>(XK_KP_0 + (vk - 0x60))};
    if (vk >= 0x70 && vk <= 0x87) // VK_F1 to VK_F24
        return {static_cast<std::uint32_t>(XK_F1 + (vk - 0x70))};
    for (const NamedKey& key : kNamedKeys) {
        if (key.virtualKey != vk) continue;
        std::vector<std::uint32_t> keysyms{key.keysyms[0]};
        if (key.keysyms[1] != 0) keysyms.push_back(key.keysyms[1]);
        return keysyms;
    }
    return {};
}

int evdevFallbackForVirtualKey(int vk) {
    // 0x7C gives 183 and 0x87 gives 194.
    if (vk >= 0x7C && vk <= 0x87) // F13 to F24: evdev KEY_F13 (183) onwards
        return 183 + (vk - 0x7C);
    return 0;
}

// Successive queries with down, down, up, down answer 0x8001, 0x8000, 0 and 0x8001. The state is
// stored before the early return, so a release seen by one query makes the next press count as
// new. A code outside 0 to 255 gets 0 and changes nothing.
std::int16_t KeyTransitions::answer(int vk, bool down) {
    if (vk < 0 || vk >= static_cast<int>(seenDown_.size())) return 0;
    bool wasDown = seenDown_[vk];
    seenDown_[vk] = down;
    if (!down) return 0;
    return static_cast<std::int16_t>(wasDown ? 0x8000 : 0x8001);
}

} // namespace kb
