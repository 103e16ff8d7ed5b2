#include "platform/win/key_state_win.h"

#include <QMetaObject>

#include <windows.h>

namespace kb {

namespace {

constexpr wchar_t kWindowClass[] = L"KestrelbarKeys";
constexpr USHORT kGenericDesktop = 0x01; // HID usage page
constexpr USHORT kKeyboard = 0x06;       // its usage for keyboards
constexpr unsigned kRightShiftScanCode = 0x36;

// A process has one target for its keyboard's raw input: one source listens at a time.
WinKeyState* listeningSource = nullptr;

LRESULT CALLBACK keysWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INPUT) {
        auto* owner = reinterpret_cast<WinKeyState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        RAWINPUT input;
        UINT size = sizeof input;
        if (owner &&
            GetRawInputData(reinterpret_cast<HRAWINPUT>(lParam), RID_INPUT, &input, &size,
                            sizeof(RAWINPUTHEADER)) != UINT(-1) &&
            input.header.dwType == RIM_TYPEKEYBOARD) {
            const RAWKEYBOARD& key = input.data.keyboard;
            owner->rawKey(key.VKey, key.MakeCode, key.Flags);
        }
    }
    // Also for WM_INPUT: the system frees the input's buffer there.
    return DefWindowProcW(window, message, wParam, lParam);
}

// The left or right key of Ctrl, Shift or Alt, which raw input reports by their common code;
// 0 for every other key.
unsigned sidedKey(unsigned vk, unsigned scanCode, unsigned flags) {
    const bool e0 = flags & RI_KEY_E0;
    switch (vk) {
    case VK_CONTROL:
        return e0 ? VK_RCONTROL : VK_LCONTROL;
    case VK_MENU:
        return e0 ? VK_RMENU : VK_LMENU;
    case VK_SHIFT:
        // Both Shift keys are plain scan codes; the right one has its own.
        return scanCode == kRightShiftScanCode ? VK_RSHIFT : VK_LSHIFT;
    default:
        return 0;
    }
}

// The common code of a left or right Ctrl, Shift or Alt key, and the other side's; 0 for every
// other key.
unsigned commonKey(unsigned vk, unsigned* otherSide) {
    switch (vk) {
    case VK_LCONTROL:
    case VK_RCONTROL:
        *otherSide = vk == VK_LCONTROL ? VK_RCONTROL : VK_LCONTROL;
        return VK_CONTROL;
    case VK_LSHIFT:
    case VK_RSHIFT:
        *otherSide = vk == VK_LSHIFT ? VK_RSHIFT : VK_LSHIFT;
        return VK_SHIFT;
    case VK_LMENU:
    case VK_RMENU:
        *otherSide = vk == VK_LMENU ? VK_RMENU : VK_LMENU;
        return VK_MENU;
    default:
        return 0;
    }
}

} // namespace

WinKeyState::WinKeyState() = default;

WinKeyState::~WinKeyState() {
    if (listening_) {
        RAWINPUTDEVICE device{kGenericDesktop, kKeyboard, RIDEV_REMOVE, nullptr};
        RegisterRawInputDevices(&device, 1, sizeof device);
        listeningSource = nullptr;
    }
    if (window_) DestroyWindow(static_cast<HWND>(window_));
}

std::int16_t WinKeyState::asyncKeyState(int virtualKey) {
    if (virtualKey <= 0 || virtualKey > 0xFE) return 0;
    return static_cast<std::int16_t>(GetAsyncKeyState(virtualKey));
}

bool WinKeyState::listen() {
    if (listening_) return true;
    if (listeningSource) return false;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!window_) {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = keysWindowProc;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = kWindowClass;
        // A second source in the process finds the class there already.
        if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
            return false;
        HWND window = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      instance, nullptr);
        if (!window) return false;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        window_ = window;
    }
    // The keys of whatever program has the focus, not only this one's; no flag that would
    // take them from that program or from this one's own windows.
    RAWINPUTDEVICE device{kGenericDesktop, kKeyboard, RIDEV_INPUTSINK, static_cast<HWND>(window_)};
    listening_ = RegisterRawInputDevices(&device, 1, sizeof device);
    if (listening_) listeningSource = this;
    return listening_;
}

bool WinKeyState::onKeyDown(std::function<void()> pressed) {
    pressed_ = std::move(pressed);
    if (pressed_) listen();
    return listening_;
}

bool WinKeyState::mayBeDown(int virtualKey) {
    if (virtualKey <= 0 || virtualKey > 0xFE) return false;
    // Not listening, nothing is known: the key may be down.
    return !listening_ || down_[std::size_t(virtualKey)];
}

void WinKeyState::rawKey(unsigned virtualKey, unsigned scanCode, unsigned flags) {
    // 0xFF is no key: the second half of a key that sends two codes.
    if (virtualKey == 0 || virtualKey > 0xFE) return;
    const bool down = !(flags & RI_KEY_BREAK);
    const unsigned sided = sidedKey(virtualKey, scanCode, flags);
    keyChanged(sided ? sided : virtualKey, down);
    if (down) announce();
}

void WinKeyState::keyChanged(unsigned virtualKey, bool down) {
    down_[virtualKey] = down;
    unsigned otherSide = 0;
    // Either side still held keeps the common key down.
    if (const unsigned common = commonKey(virtualKey, &otherSide))
        down_[common] = down || down_[otherSide];
}

void WinKeyState::announce() {
    // The watcher runs later, from the event loop, once for a burst of presses read together.
    if (!pressed_ || announcing_) return;
    announcing_ = true;
    QMetaObject::invokeMethod(
        &context_,
        [this] {
            announcing_ = false;
            if (pressed_) pressed_();
        },
        Qt::QueuedConnection);
}

} // namespace kb
