#pragma once

#include <QByteArray>
#include <functional>

class QIcon;
class QMenu;

namespace kb {

// The mouse events the notification area reports on the icon, by their message numbers.
namespace trayevent {
constexpr int kMouseMove = 0x200;
constexpr int kLeftDown = 0x201;
constexpr int kLeftDoubleClick = 0x203;
constexpr int kRightDown = 0x204;
constexpr int kMiddleDown = 0x207;
} // namespace trayevent

// The notification-area icon, driven by the shell's 88-byte icon record (narrow layout:
// cbSize, hWnd, uID, uFlags, uCallbackMessage, hIcon, then a 64-byte tip in code page 932).
// `message` is kAdd or kDelete. The owner named by hWnd receives the icon's mouse events as the
// callback message, carrying the event's own message number (512 to 518) as `code`. Returns
// whether the notification area took the request.
class Tray {
public:
    static constexpr unsigned kAdd = 0;
    static constexpr unsigned kDelete = 2;
    using Notify = std::function<void(int code)>;

    virtual ~Tray() = default;
    virtual bool notifyIcon(unsigned message, const QByteArray& record) = 0;
    // Where mouse events for the owner handle `hwnd` go.
    virtual void setReceiver(quint32 hwnd, Notify receiver) = 0;
    // The handle that stands for `icon` in a record's hIcon; the same icon always gets the
    // same handle. Never 0.
    virtual quint32 iconHandle(const QIcon& icon) = 0;
    // The menu for the icon (hwnd, id) added after this call, for hosts that draw an icon's menu
    // themselves (StatusNotifierItem hosts): they show its entries and choosing one triggers
    // the entry's own action. Where the owner pops its menu itself on the right press (the
    // XEmbed tray) the menu is not used and the events come as before.
    virtual void setIconMenu(quint32 hwnd, quint32 id, QMenu* menu) = 0;
};

} // namespace kb
