#include "platform/linux/dbus_activation_linux.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace kb {

QString applicationObjectPath(const QString& busName) {
    QString path = QLatin1Char('/') + busName;
    path.replace(QLatin1Char('.'), QLatin1Char('/'));
    path.replace(QLatin1Char('-'), QLatin1Char('_'));
    return path;
}

bool DBusActivation::activate(const QString& busName, const QString& startupId,
                              const QString& activationToken, Done done, QString* error) {
    if (!connection_) connection_ = QDBusConnection::sessionBus();
    if (!connection_->isConnected()) {
        *error = QStringLiteral("no session bus answers");
        return false;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        busName, applicationObjectPath(busName), QStringLiteral("org.freedesktop.Application"),
        QStringLiteral("Activate"));
    QVariantMap platformData;
    if (!startupId.isEmpty()) platformData.insert(QStringLiteral("desktop-startup-id"), startupId);
    if (!activationToken.isEmpty())
        platformData.insert(QStringLiteral("activation-token"), activationToken);
    call << platformData;
    // The bus starts the service first when it is not running, which can take a while: the
    // answer comes later, and the bar does not wait for it.
    auto* watcher = new QDBusPendingCallWatcher(connection_->asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [done = std::move(done)](QDBusPendingCallWatcher* w) {
                const QDBusPendingReply<> reply = *w;
                w->deleteLater();
                if (!reply.isError()) return done(QString());
                const QDBusError e = reply.error();
                done(e.message().isEmpty() ? e.name()
                                           : QStringLiteral("%1: %2").arg(e.name(), e.message()));
            });
    return true;
}

} // namespace kb
