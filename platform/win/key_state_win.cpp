#include "platform/win/key_state_win.h"

#include <QMetaObject>

#include <windows.h>

namespace kb {

namespace {

// The hook procedure has no context argument; one key source per process installs it.
WinKeyState* hookOwner = nullptr;

LRESULT CALLBACK keyboardHook(int code, WPARAM message, LPARAM data) {
    if (code == HC_ACTION && hookOwner) {
        const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
        const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
        hookOwner->hookEvent(key->vkCode, down);
    }
    // Never consumes a key.
    return CallNextHookEx(nullptr, code, message, data);
}

// The hook reports the left and right keys; the program also asks for either of them.
int eitherKey(unsigned vk) {
    switch (vk) {
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    default:
        return 0;
    }
}

} // namespace

WinKeyState::WinKeyState(int rearmMs) {
    rearm_.setInterval(rearmMs);
    rearm_.setTimerType(Qt::VeryCoarseTimer);
    QObject::connect(&rearm_, &QTimer::timeout, &context_, [this] { install(); });
}

WinKeyState::~WinKeyState() {
    if (hook_) UnhookWindowsHookEx(static_cast<HHOOK>(hook_));
    if (hookOwner == this) hookOwner = nullptr;
}

std::int16_t WinKeyState::asyncKeyState(int virtualKey) {
    if (virtualKey <= 0 || virtualKey > 0xFE) return 0;
    return static_cast<std::int16_t>(GetAsyncKeyState(virtualKey));
}

void WinKeyState::install() {
    if (hookOwner && hookOwner != this) return;
    // A low-level hook runs in this thread, from its message loop: no DLL, no other process.
    HHOOK fresh = SetWindowsHookExW(WH_KEYBOARD_LL, keyboardHook, GetModuleHandleW(nullptr), 0);
    if (!fresh) return; // the one in place, if any, stays
    // The system may have dropped the old one already; removing it again does no harm.
    if (hook_) UnhookWindowsHookEx(static_cast<HHOOK>(hook_));
    hook_ = fresh;
    hookOwner = this;
    rearm_.start();
}

bool WinKeyState::onKeyDown(std::function<void()> pressed) {
    pressed_ = std::move(pressed);
    if (pressed_ && !hook_) install();
    return hook_ != nullptr;
}

bool WinKeyState::mayBeDown(int virtualKey) {
    if (virtualKey <= 0 || virtualKey > 0xFE) return false;
    // Without the hook nothing is known: the key may be down.
    return !hook_ || down_[std::size_t(virtualKey)];
}

void WinKeyState::hookEvent(unsigned virtualKey, bool down) {
    if (virtualKey > 0xFE) return;
    down_[virtualKey] = down;
    if (const int either = eitherKey(virtualKey)) {
        down_[std::size_t(either)] = down;
        // Either side still held keeps the common key down.
        if (!down) {
            const bool other = either == VK_CONTROL ? down_[VK_LCONTROL] || down_[VK_RCONTROL]
                               : either == VK_SHIFT ? down_[VK_LSHIFT] || down_[VK_RSHIFT]
                                                    : down_[VK_LMENU] || down_[VK_RMENU];
            down_[std::size_t(either)] = other;
        }
    }
    if (down) announce();
}

void WinKeyState::announce() {
    // The hook must return at once (the system drops a slow one): the watcher runs later,
    // from the event loop, once for a burst of presses.
    if (!pressed_ || announcing_.exchange(true)) return;
    QMetaObject::invokeMethod(
        &context_,
        [this] {
            announcing_ = false;
            if (pressed_) pressed_();
        },
        Qt::QueuedConnection);
}

} // namespace kb
