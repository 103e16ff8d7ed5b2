#include "x11_key_state.h"

#include "x11_connection.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <algorithm>

namespace kb {

namespace {

// The keys of one tick are read from one snapshot of the keyboard, one round trip for all.
constexpr qint64 kSnapshotNs = 2'000'000;

} // namespace

std::int16_t X11KeyState::asyncKeyState(int virtualKey) {
    return transitions_.answer(virtualKey, isDown(virtualKey));
}

void X11KeyState::dropMappingIfChanged() {
    Display* d = x11Display();
    XEvent ev;
    bool changed = false;
    if (xkbEventBase_ < 0) {
        // With the keyboard extension in use, a new layout is announced by its own events
        // rather than the core MappingNotify.
        int opcode = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
        xkbEventBase_ = 0;
        if (XkbQueryExtension(d, &opcode, &xkbEventBase_, &error, &major, &minor)) {
            const unsigned long mask = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
            XkbSelectEvents(d, XkbUseCoreKbd, mask, mask);
        } else {
            xkbEventBase_ = 0;
        }
    }
    while (xkbEventBase_ > 0 && XCheckTypedEvent(d, xkbEventBase_, &ev)) {
        XkbRefreshKeyboardMapping(reinterpret_cast<XkbMapNotifyEvent*>(&ev));
        changed = true;
    }
    while (XCheckTypedEvent(d, MappingNotify, &ev)) {
        XRefreshKeyboardMapping(&ev.xmapping);
        if (ev.xmapping.request == MappingKeyboard) changed = true;
    }
    if (changed) keycodes_.clear();
}

const std::vector<unsigned char>& X11KeyState::keycodesFor(int vk) {
    auto found = keycodes_.find(vk);
    if (found != keycodes_.end()) return found->second;
    std::vector<unsigned char>& codes = keycodes_[vk];
    const std::vector<std::uint32_t> wanted = keysymsForVirtualKey(vk);
    Display* d = x11Display();
    int minCode = 0, maxCode = 0;
    XDisplayKeycodes(d, &minCode, &maxCode);
    int perCode = 0;
    KeySym* map = wanted.empty() ? nullptr
                                 : XGetKeyboardMapping(d, static_cast<KeyCode>(minCode),
                                                       maxCode - minCode + 1, &perCode);
    // The first group's two levels name what a key is; the other columns only when those
    // find nothing (a layout whose first group lacks the symbol).
    for (int pass = 0; map && pass < 2 && codes.empty(); ++pass) {
        const int from = pass == 0 ? 0 : 2;
        const int to = pass == 0 ? qMin(2, perCode) : perCode;
        for (int code = minCode; code <= maxCode; ++code)
            for (int col = from; col < to; ++col) {
                KeySym sym = map[(code - minCode) * perCode + col];
                if (sym != NoSymbol &&
                    std::find(wanted.begin(), wanted.end(), sym) != wanted.end()) {
                    codes.push_back(static_cast<unsigned char>(code));
                    break;
                }
            }
    }
    if (map) XFree(map);
    if (codes.empty())
        if (int evdev = evdevFallbackForVirtualKey(vk); evdev && evdev + 8 <= maxCode)
            codes.push_back(static_cast<unsigned char>(evdev + 8));
    return codes;
}

bool X11KeyState::isDown(int vk) {
    Display* d = x11Display();
    if (!d || vk <= 0 || vk > 0xFE) return false;
    dropMappingIfChanged();
    const std::vector<unsigned char>& codes = keycodesFor(vk);
    if (codes.empty()) return false;
    if (!keymapAge_.isValid() || keymapAge_.nsecsElapsed() > kSnapshotNs) {
        XQueryKeymap(d, keymap_.data());
        keymapAge_.start();
    }
    for (unsigned char code : codes)
        if (keymap_[code >> 3] & (1 << (code & 7))) return true;
    return false;
}

} // namespace kb
