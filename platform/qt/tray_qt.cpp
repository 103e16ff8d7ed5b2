#include "platform/qt/tray_qt.h"

#include "platform/notify_icon_record.h"

namespace kb {

using namespace trayevent;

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

QtTray::QtTray() = default;
QtTray::~QtTray() = default;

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

    Entry entry;
    entry.icon = std::make_unique<QSystemTrayIcon>();
    entry.owner = record->hWnd;
    entry.reports = record->uFlags & NotifyIconRecord::kMessage;
    // The tip first: a host may show the icon as soon as it has a picture.
    if (record->uFlags & NotifyIconRecord::kTip) entry.icon->setToolTip(record->tip);
    if (record->uFlags & NotifyIconRecord::kIcon && !icon(record->hIcon).isNull())
        entry.icon->setIcon(icon(record->hIcon));
    if (entry.reports) {
        const quint32 owner = record->hWnd;
        connect(entry.icon.get(), &QSystemTrayIcon::activated, this,
                [this, owner](QSystemTrayIcon::ActivationReason reason) {
                    if (int code = trayEventCode(reason, false)) deliver(owner, code);
                });
    }
    entry.icon->show();
    // Without a notification area Qt keeps the icon and docks it when one appears; the caller
    // learns that there is none now.
    const bool available = QSystemTrayIcon::isSystemTrayAvailable();
    icons_.emplace(key, std::move(entry));
    return available;
}

QIcon QtTray::icon(quint32 handle) const {
    return iconHandles_.icon(handle);
}

void QtTray::setReceiver(quint32 hwnd, Notify receiver) {
    receivers_[hwnd] = std::move(receiver);
}

quint32 QtTray::iconHandle(const QIcon& icon) {
    return iconHandles_.handle(icon);
}

void QtTray::deliver(quint32 owner, int code) {
    // A copy: the receiver may end the program or replace itself.
    Notify receiver = receivers_.value(owner);
    if (receiver) receiver(code);
}

} // namespace kb
