#include "platform/win/win_tray.h"

#include "platform/notify_icon_record.h"
#include "platform/win/win_text.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cwchar>

namespace kb {

namespace {

constexpr wchar_t kClassName[] = L"Kestrelbar.NotifyIcon";

// A record carries 32 bits of a handle; icon handles are 32-bit values on 64-bit Windows too.
quint32 shortHandle(HICON icon) {
    return static_cast<quint32>(reinterpret_cast<quintptr>(icon));
}

} // namespace

WinTray::WinTray() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = windowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClassName;
    RegisterClassW(&wc);
    // A hidden top-level window rather than a message-only one: only top-level windows hear
    // the shell's broadcast that it has restarted.
    window_ = CreateWindowExW(0, kClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                              wc.hInstance, nullptr);
    if (window_) SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
}

WinTray::~WinTray() {
    for (auto& [shellId, entry] : icons_)
        Shell_NotifyIconW(NIM_DELETE, &entry.data);
    if (window_) DestroyWindow(window_);
    UnregisterClassW(kClassName, GetModuleHandleW(nullptr));
    for (const auto& handle : std::as_const(iconHandles_))
        DestroyIcon(handle.second);
}

bool WinTray::notifyIcon(unsigned message, const QByteArray& bytes) {
    auto record = NotifyIconRecord::decode(bytes);
    if (!record || !window_) return false;
    auto known = std::find_if(icons_.begin(), icons_.end(), [&](const auto& icon) {
        return icon.second.owner == record->hWnd && icon.second.id == record->uID;
    });
    if (message == kDelete) {
        if (known == icons_.end()) return false;
        const bool removed = Shell_NotifyIconW(NIM_DELETE, &known->second.data);
        icons_.erase(known);
        return removed;
    }
    if (message != kAdd || known != icons_.end()) return false;

    Entry entry;
    entry.owner = record->hWnd;
    entry.id = record->uID;
    NOTIFYICONDATAW& data = entry.data;
    data.cbSize = sizeof(data);
    data.hWnd = window_;
    data.uID = nextShellId_++;
    data.uFlags = record->uFlags & (NIF_MESSAGE | NIF_ICON | NIF_TIP);
    data.uCallbackMessage = record->uCallbackMessage;
    if (data.uFlags & NIF_ICON) {
        for (const auto& handle : std::as_const(iconHandles_))
            if (shortHandle(handle.second) == record->hIcon) data.hIcon = handle.second;
        if (!data.hIcon) data.uFlags &= ~NIF_ICON;
    }
    if (data.uFlags & NIF_TIP) {
        const QString tip = record->tip.left(int(std::size(data.szTip)) - 1);
        std::wmemcpy(data.szTip, wide(tip), size_t(tip.size()));
    }
    const bool added = Shell_NotifyIconW(NIM_ADD, &data);
    // Kept even when refused: a shell that starts later announces itself, and gets it then.
    icons_.emplace(data.uID, entry);
    return added;
}

void WinTray::setReceiver(quint32 hwnd, Notify receiver) {
    receivers_[hwnd] = std::move(receiver);
}

quint32 WinTray::iconHandle(const QIcon& icon) {
    for (const auto& handle : std::as_const(iconHandles_))
        if (handle.first == icon.cacheKey()) return shortHandle(handle.second);
    const int side = GetSystemMetrics(SM_CXSMICON);
    HICON made = icon.pixmap(side, side).toImage().toHICON();
    // Something to show all the same: the system's own program icon (shared, never destroyed).
    if (!made) return shortHandle(LoadIconW(nullptr, IDI_APPLICATION));
    iconHandles_.append({icon.cacheKey(), made});
    return shortHandle(made);
}

LRESULT CALLBACK WinTray::windowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    auto* self = reinterpret_cast<WinTray*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && message == self->taskbarCreated_) {
        self->addAgain();
        return 0;
    }
    // The window is never shown, so the callback message (WM_MOUSEMOVE for the bar's icon)
    // comes only from the shell.
    if (self) {
        auto icon = self->icons_.find(static_cast<UINT>(w));
        if (icon != self->icons_.end() && icon->second.data.uFlags & NIF_MESSAGE &&
            message == icon->second.data.uCallbackMessage) {
            self->notified(icon->first, LOWORD(l));
            return 0;
        }
    }
    return DefWindowProcW(window, message, w, l);
}

void WinTray::notified(UINT shellId, int code) {
    const quint32 owner = icons_.at(shellId).owner;
    // A copy: the receiver may end the program or replace itself.
    Notify receiver = receivers_.value(owner);
    if (receiver) receiver(code);
    // The press on the icon made the notification area the foreground window; a menu popped
    // for it would lose the keys and be closed as the program is told it is in the background.
    // The shell lets the icon's program take the foreground now: the menu takes it.
    if (code == trayevent::kRightDown)
        if (QWidget* menu = QApplication::activePopupWidget())
            SetForegroundWindow(reinterpret_cast<HWND>(menu->winId()));
}

void WinTray::addAgain() {
    // Explorer restarted: its notification area is new and empty.
    for (auto& [shellId, entry] : icons_)
        Shell_NotifyIconW(NIM_ADD, &entry.data);
}

} // namespace kb
