/*
 * Puts one tray icon on the session bus, with its menu as a second object beside it, over a
 * private connection that publish() opens and the destructor closes. Hosts read the properties and
 * call the slots; a slot turns the call into a mouse code, which later() hands to the owner once
 * the reply is out. The constructor touches no bus, so hosts see nothing before publish().
 */
#include "platform/linux/status_notifier_item_linux.h"

#include "platform/linux/dbus_receive_limit_linux.h"
#include "platform/linux/tray_menu_linux.h"
#include "platform/qt/tray_qt.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTimer>

namespace kb {

namespace {

const QString kItemPath = QStringLiteral("/StatusNotifierItem");
const QString kMenuPath = QStringLiteral("/MenuBar");

} // namespace

StatusNotifierItem::StatusNotifierItem(const QIcon& icon, const QString& tip, QMenu* menu,
                                       Deliver deliver)
    : pixmaps_(dbusImages(icon)), tip_(tip), deliver_(std::move(deliver)) {
    // QtDBus can marshal the item's own property types only once they are registered, so this
    // comes before the object is exported.
    registerDBusTrayTypes();
    if (menu) exporter_ = new DBusMenuExporter(menu, this);
}

StatusNotifierItem::~StatusNotifierItem() {
    // publish() sets the name before it connects, so the cleanup also runs after a publish() that
    // failed halfway.
    if (connectionName_.isEmpty()) return;
    {
        // This handle refers to the shared connection; the scope ends it before the disconnect
        // below, so that it does not keep the connection open.
        QDBusConnection bus(connectionName_);
        bus.unregisterObject(kItemPath);
        if (exporter_) bus.unregisterObject(kMenuPath);
    }
    // The name goes with the connection, and the watcher drops the item as it sees that.
    QDBusConnection::disconnectFromBus(connectionName_);
}

QString StatusNotifierItem::id() const {
    return QCoreApplication::applicationName();
}

DBusToolTip StatusNotifierItem::toolTip() const {
    DBusToolTip tip;
    tip.title = tip_;
    return tip;
}

QDBusObjectPath StatusNotifierItem::menu() const {
    // A D-Bus object path cannot be empty, so an item without an exporter names a path where
    // nothing is registered.
    return QDBusObjectPath(exporter_ ? kMenuPath : QStringLiteral("/NO_DBUSMENU"));
}

bool StatusNotifierItem::publish(int serial) {
    if (published_) return true;
    // connectToBus() returns an existing connection of the same name, so with a repeated serial
    // two items would share one and closing either would cut off both.
    connectionName_ = QStringLiteral("kestrelbar-sni-%1").arg(serial);
    QDBusConnection bus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName_);
    if (!bus.isConnected()) return false;
    liftReceiveLimit(bus); // hosts and anyone else may call the item's menu
    serviceName_ = QStringLiteral("org.kde.StatusNotifierItem-%1-%2")
                       .arg(QCoreApplication::applicationPid())
                       .arg(serial);
    const auto options = QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                         QDBusConnection::ExportAllProperties;
    // The objects are registered before the service name, so that whoever finds the name can
    // already read the item and its menu.
    if (!bus.registerObject(kItemPath, this, options)) return false;
    if (exporter_ && !bus.registerObject(kMenuPath, exporter_, options)) return false;
    if (!bus.registerService(serviceName_)) return false;
    // Set before registerAgain(), which does nothing while this is false.
    published_ = true;
    registerAgain();
    return true;
}

void StatusNotifierItem::registerAgain() {
    if (!published_) return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.kde.StatusNotifierWatcher"),
        QStringLiteral("RegisterStatusNotifierItem"));
    call << serviceName_;
    // Not awaited: a watcher that is slow to answer must not hold up the bar.
    QDBusConnection(connectionName_).asyncCall(call);
}

void StatusNotifierItem::later(int code) {
    // After the reply: the owner may open a modal window, and the host waits for the answer.
    if (!code || !deliver_) return;
    // The timer is tied to this object, so a code still waiting when the item is destroyed is
    // dropped.
    QTimer::singleShot(0, this, [this, code] { deliver_(code); });
}

void StatusNotifierItem::Activate(int, int) {
    later(trayEventCode(QSystemTrayIcon::Trigger, true));
}

void StatusNotifierItem::SecondaryActivate(int, int) {
    later(trayEventCode(QSystemTrayIcon::MiddleClick, true));
}

void StatusNotifierItem::ContextMenu(int, int) {
    later(trayEventCode(QSystemTrayIcon::Context, true));
}

void StatusNotifierItem::Scroll(int, const QString&) {}

} // namespace kb
