/*
 * Finds out whether a tray host is there by one blocking property read from the
 * StatusNotifierWatcher on the session bus. A missing bus, an error or a timeout all count as no
 * host.
 */
#include "platform/linux/status_notifier_host_linux.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace kb {

bool statusNotifierHostRegistered() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << QStringLiteral("org.kde.StatusNotifierWatcher")
         << QStringLiteral("IsStatusNotifierHostRegistered");
    QDBusMessage reply = bus.call(call, QDBus::Block, 1000);
    // The type is tested first, since an error reply carries no property value.
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           qvariant_cast<QDBusVariant>(reply.arguments().first()).variant().toBool();
}

} // namespace kb
