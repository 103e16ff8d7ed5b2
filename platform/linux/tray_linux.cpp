#include "platform/linux/tray_linux.h"

#include "platform/linux/status_notifier_host_linux.h"
#include "platform/linux/status_notifier_item_linux.h"
#include "platform/notify_icon_record.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QMenu>
#include <QTimer>

namespace kb {

namespace {

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");

} // namespace

FollowingTray::FollowingTray() = default;
FollowingTray::~FollowingTray() = default;

bool FollowingTray::hostMode() {
    if (host_ >= 0) return host_ == 1;
    // Asked at the first icon, not earlier: the session bus is the application's, made after it.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        host_ = 0; // no bus: XEmbed for good
        return false;
    }
    watcher_ = new QDBusServiceWatcher(kWatcher, bus,
                                       QDBusServiceWatcher::WatchForRegistration |
                                           QDBusServiceWatcher::WatchForUnregistration,
                                       this);
    connect(watcher_, &QDBusServiceWatcher::serviceRegistered, this, &FollowingTray::recheckHost);
    connect(watcher_, &QDBusServiceWatcher::serviceUnregistered, this, [this] { follow(false); });
    // A watcher may come before its host, and a host may go while its watcher stays.
    for (const char* signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"})
        bus.connect(kWatcher, kWatcherPath, kWatcher, QLatin1String(signal), this,
                    SLOT(recheckHost()));
    bus.connect(kWatcher, kWatcherPath, kWatcher, QStringLiteral("StatusNotifierItemUnregistered"),
                this, SLOT(itemUnregistered(QString)));
    host_ = statusNotifierHostRegistered() ? 1 : 0;
    return host_ == 1;
}

void FollowingTray::recheckHost() {
    QDBusMessage call = QDBusMessage::createMethodCall(
        kWatcher, kWatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    call << kWatcher << QStringLiteral("IsStatusNotifierHostRegistered");
    auto* pending =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        QDBusPendingReply<QDBusVariant> reply = *w;
        follow(!reply.isError() && reply.value().variant().toBool());
    });
}

// GNOME's AppIndicator extension drops an item it could not set up, although the item is
// there and answers: on a busy machine (a login, say) it reads the item's properties before it
// knows the owner of the item's name, and an error in its own handling of that ends the item.
// Our own items that are still shown register again, a few times at most, after a moment.
void FollowingTray::itemUnregistered(const QString& service) {
    for (const auto& [key, item] : items_) {
        if (item->serviceName() != service || registeredAgain_[key] >= 3) continue;
        ++registeredAgain_[key];
        QTimer::singleShot(1000, this, [this, key = key, service] {
            auto it = items_.find(key);
            if (it != items_.end() && it->second->serviceName() == service)
                it->second->registerAgain();
        });
    }
}

void FollowingTray::follow(bool host) {
    if (host_ < 0 || host_ == int(host)) return;
    host_ = host ? 1 : 0;
    for (const auto& [key, record] : records_) {
        if (host) {
            xembed_.notifyIcon(kDelete, record);
            addItem(key, record);
        } else {
            items_.erase(key);
            xembed_.notifyIcon(kAdd, record);
        }
    }
}

bool FollowingTray::addItem(const Key& key, const QByteArray& bytes) {
    auto record = NotifyIconRecord::decode(bytes);
    if (!record) return false;
    QIcon icon;
    if (record->uFlags & NotifyIconRecord::kIcon) icon = xembed_.icon(record->hIcon);
    const QString tip = record->uFlags & NotifyIconRecord::kTip ? record->tip : QString();
    StatusNotifierItem::Deliver deliverTo;
    if (record->uFlags & NotifyIconRecord::kMessage) {
        const quint32 owner = record->hWnd;
        deliverTo = [this, owner](int code) { deliver(owner, code); };
    }
    auto menu = menus_.find(key);
    auto item = std::make_unique<StatusNotifierItem>(
        icon, tip, menu != menus_.end() ? menu->second.data() : nullptr, std::move(deliverTo));
    const bool shown = item->publish(++serial_);
    items_[key] = std::move(item);
    return shown;
}

bool FollowingTray::notifyIcon(unsigned message, const QByteArray& bytes) {
    auto record = NotifyIconRecord::decode(bytes);
    if (!record) return false;
    const Key key{record->hWnd, record->uID};
    if (message == kDelete) {
        if (!records_.erase(key)) return false;
        if (items_.erase(key)) return true;
        return xembed_.notifyIcon(kDelete, bytes);
    }
    if (message != kAdd || records_.count(key)) return false;
    records_[key] = bytes;
    if (hostMode()) return addItem(key, bytes);
    return xembed_.notifyIcon(kAdd, bytes);
}

void FollowingTray::setReceiver(quint32 hwnd, Notify receiver) {
    receivers_[hwnd] = std::move(receiver);
    xembed_.setReceiver(hwnd, [this, hwnd](int code) { deliver(hwnd, code); });
}

quint32 FollowingTray::iconHandle(const QIcon& icon) {
    return xembed_.iconHandle(icon);
}

void FollowingTray::setIconMenu(quint32 hwnd, quint32 id, QMenu* menu) {
    menus_[{hwnd, id}] = menu;
}

void FollowingTray::deliver(quint32 owner, int code) {
    // A copy: the receiver may end the program or replace itself.
    Notify receiver = receivers_.value(owner);
    if (receiver) receiver(code);
}

} // namespace kb
