#include "platform/win/tray_win.h"

#include "platform/notify_icon_record.h"

#include <QImage>
#include <QPixmap>

#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace kb {

namespace {

constexpr wchar_t kWindowClass[] = L"KestrelbarTray";
// The callback message the shell sends the icons' notifications with.
constexpr UINT kIconMessage = WM_APP + 0x4B;

LRESULT CALLBACK trayWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kIconMessage) {
        // The shell's current protocol: the event in the low word, the icon's id in the high.
        if (auto* tray = reinterpret_cast<WinTray*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
            tray->notification(HIWORD(lParam), LOWORD(lParam));
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The mouse message a notification stands for, as the owner's handler takes it; 0 for one it
// is not told. The shell's context-menu notification, which comes at the right button's
// release (or from the keyboard), stands for the right button.
int eventCode(unsigned event) {
    switch (event) {
    case NIN_SELECT:
    case NIN_KEYSELECT:
        return trayevent::kLeftDown;
    case WM_LBUTTONDBLCLK:
        return trayevent::kLeftDoubleClick;
    case WM_CONTEXTMENU:
        return trayevent::kRightDown;
    case WM_MBUTTONUP:
        return trayevent::kMiddleDown;
    default:
        return 0;
    }
}

} // namespace

WinTray::WinTray() = default;

WinTray::~WinTray() {
    for (auto& [key, entry] : icons_)
        remove(entry);
    if (window_) DestroyWindow(static_cast<HWND>(window_));
}

bool WinTray::ensureWindow() {
    if (window_) return true;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = trayWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kWindowClass;
    RegisterClassW(&windowClass);
    // A top-level window, never shown rather than message-only: the shell lets the program
    // whose icon was clicked come to the foreground, and the menu then has the keyboard.
    HWND window = CreateWindowExW(0, kWindowClass, L"", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr,
                                  instance, nullptr);
    if (!window) return false;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    window_ = window;
    return true;
}

void WinTray::remove(Entry& entry) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = static_cast<HWND>(window_);
    data.uID = entry.shellId;
    Shell_NotifyIconW(NIM_DELETE, &data);
    if (entry.icon) DestroyIcon(static_cast<HICON>(entry.icon));
    entry.icon = nullptr;
}

bool WinTray::notifyIcon(unsigned message, const QByteArray& bytes) {
    auto record = NotifyIconRecord::decode(bytes);
    if (!record) return false;
    const auto key = std::make_pair(record->hWnd, record->uID);
    if (message == kDelete) {
        auto it = icons_.find(key);
        if (it == icons_.end()) return false;
        remove(it->second);
        icons_.erase(it);
        return true;
    }
    if (message != kAdd || icons_.count(key) || !ensureWindow()) return false;

    Entry entry;
    entry.owner = record->hWnd;
    entry.shellId = nextShellId_++;
    entry.reports = record->uFlags & NotifyIconRecord::kMessage;
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = static_cast<HWND>(window_);
    data.uID = entry.shellId;
    data.uFlags = NIF_MESSAGE | NIF_SHOWTIP;
    data.uCallbackMessage = kIconMessage;
    const QIcon icon = iconHandles_.icon(record->hIcon);
    if (record->uFlags & NotifyIconRecord::kIcon && !icon.isNull()) {
        // The size the notification area draws its icons at, in the screen's own pixels.
        const int side = GetSystemMetrics(SM_CXSMICON);
        const QPixmap picture = icon.pixmap(QSize(side, side), 1.0);
        if (!picture.isNull()) entry.icon = picture.toImage().toHICON();
        data.hIcon = static_cast<HICON>(entry.icon);
        if (data.hIcon) data.uFlags |= NIF_ICON;
    }
    if (record->uFlags & NotifyIconRecord::kTip) {
        const std::wstring tip =
            record->tip.left(qsizetype(std::size(data.szTip)) - 1).toStdWString();
        std::copy(tip.begin(), tip.end(), data.szTip);
        data.uFlags |= NIF_TIP;
    }
    bool added = Shell_NotifyIconW(NIM_ADD, &data);
    if (added) {
        data.uVersion = NOTIFYICON_VERSION_4;
        added = Shell_NotifyIconW(NIM_SETVERSION, &data);
        if (!added) Shell_NotifyIconW(NIM_DELETE, &data);
    }
    if (!added) {
        if (entry.icon) DestroyIcon(static_cast<HICON>(entry.icon));
        return false;
    }
    icons_.emplace(key, entry);
    return true;
}

void WinTray::notification(unsigned shellId, unsigned event) {
    const int code = eventCode(event);
    if (!code) return;
    for (const auto& [key, entry] : icons_) {
        if (entry.shellId != shellId) continue;
        if (!entry.reports) return;
        auto it = receivers_.find(entry.owner);
        if (it == receivers_.end()) return;
        // A copy: the receiver may end the program or replace itself.
        Notify receiver = it->second;
        if (receiver) receiver(code);
        return;
    }
}

void WinTray::setReceiver(quint32 hwnd, Notify receiver) {
    receivers_[hwnd] = std::move(receiver);
}

quint32 WinTray::iconHandle(const QIcon& icon) {
    return iconHandles_.handle(icon);
}

} // namespace kb
