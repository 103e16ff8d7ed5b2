#include "platform/qt/qt_tray.h"

#include "platform/notify_icon_record.h"

namespace kb {

using namespace trayevent;

// A Trigger gives 513 on an ordinary tray and 515 with statusNotifierHost set; a reason without a
// case gives 0, which notifyIcon drops.
int trayEventCode(QSystemTrayIcon::ActivationReason reason, bool statusNotifierHost) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return statusNotifierHost ? kLeftDoubleClick : kLeftDown;
    case QSystemTrayIcon::DoubleClick:
        return kLeftDoubleClick;
    case QSystemTrayIcon::Context:
        return kRightDown;
    case QSystemTrayIcon::MiddleClick:
        return kMiddleDown;
    default:
        return 0;
    }
}

QtTray::QtTray(std::function<bool()> hostDrawsMenus) : hostDrawsMenus_(std::move(hostDrawsMenus)) {}
QtTray::~QtTray() = default;

bool QtTray::statusNotifierHost() {
    if (!sniHost_) sniHost_ = hostDrawsMenus_ && hostDrawsMenus_();
    return *sniHost_;
}

bool QtTray::notifyIcon(unsigned message, const QByteArray& bytes) {
    auto record = NotifyIconRecord::decode(bytes);
    if (!record) return false;
    const auto key = std::make_pair(record->hWnd, record->uID);
    if (message == kDelete) {
        auto it = icons_.find(key);
        if (it == icons_.end()) return false;
        it->second.icon->hide();
        icons_.erase(it);
        return true;
    }
    if (message != kAdd || icons_.count(key)) return false;

    const bool sni = statusNotifierHost();
    Entry entry;
    entry.icon = std::make_unique<QSystemTrayIcon>();
    entry.owner = record->hWnd;
    entry.reports = record->uFlags & NotifyIconRecord::kMessage;
    if (record->uFlags & NotifyIconRecord::kIcon && record->hIcon > 0 &&
        record->hIcon <= static_cast<quint32>(iconHandles_.size()))
        entry.icon->setIcon(iconHandles_.at(record->hIcon - 1));
    if (record->uFlags & NotifyIconRecord::kTip) entry.icon->setToolTip(record->tip);
    // A StatusNotifierItem without a menu exports none, and hosts then show an empty menu or
    // none at all instead of asking the owner; set before show(), as hosts read it once.
    if (sni) {
        auto menu = menus_.find(key);
        if (menu != menus_.end() && menu->second) {
            entry.hostMenu = std::make_unique<QMenu>();
            entry.hostMenu->addActions(menu->second->actions());
            entry.icon->setContextMenu(entry.hostMenu.get());
        }
    }
    if (entry.reports) {
        const quint32 owner = record->hWnd;
        connect(entry.icon.get(), &QSystemTrayIcon::activated, this,
                [this, owner, sni](QSystemTrayIcon::ActivationReason reason) {
                    if (int code = trayEventCode(reason, sni)) deliver(owner, code);
                });
    }
    entry.icon->show();
    // Without a notification area Qt keeps the icon and docks it when one appears; the caller
    // learns that there is none now.
    const bool available = QSystemTrayIcon::isSystemTrayAvailable();
    icons_.emplace(key, std::move(entry));
    return available;
}

void QtTray::setIconMenu(quint32 hwnd, quint32 id, QMenu* menu) {
    menus_[std::make_pair(hwnd, id)] = menu;
}

void QtTray::setReceiver(quint32 hwnd, Notify receiver) {
    receivers_[hwnd] = std::move(receiver);
}

quint32 QtTray::iconHandle(const QIcon& icon) {
    for (qsizetype i = 0; i < iconHandles_.size(); ++i)
        if (iconHandles_.at(i).cacheKey() == icon.cacheKey()) return static_cast<quint32>(i + 1);
    // The list only grows, so a handle keeps its icon: the first gets 1, the second 2.
    iconHandles_.append(icon);
    return static_cast<quint32>(iconHandles_.size());
}

void QtTray::deliver(quint32 owner, int code) {
    // A copy: the receiver may end the program or replace itself.
    Notify receiver = receivers_.value(owner);
    if (receiver) receiver(code);
}

} // namespace kb
