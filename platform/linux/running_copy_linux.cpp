#include "platform/linux/running_copy_linux.h"

#include "platform/linux/desktop_session_linux.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QTimer>

#include <unistd.h>

namespace kb {

namespace {

constexpr char kInterface[] = "org.kestrelbar.Kestrelbar";
// A later start waits this long for the running copy before it gives up; the whole start then
// still ends well within a second.
constexpr int kAnswerMilliseconds = 600;
// RequestName's flag and answer (the D-Bus specification's numbers).
constexpr uint kDoNotQueue = 4;
constexpr uint kPrimaryOwner = 1;

} // namespace

DBusRunningCopy::DBusRunningCopy() = default;

DBusRunningCopy::~DBusRunningCopy() {
    if (!registered_) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Not waited for: the name goes with the connection anyway, and a stopped bus would
    // hold the end up.
    QDBusMessage release = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ReleaseName"));
    release << serviceName();
    bus.send(release);
    bus.unregisterObject(QLatin1String(kObjectPath));
}

QString DBusRunningCopy::serviceName() {
    return runningCopyName(::getuid(), QGuiApplication::platformName(),
                           qEnvironmentVariable("DISPLAY"),
                           qEnvironmentVariable("WAYLAND_DISPLAY"));
}

RunningCopy::Claim DBusRunningCopy::claim() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()) return Claim::First;
    const QString name = serviceName();
    // The object first, so that a start racing this one finds someone to answer once the
    // name is ours.
    if (!bus.registerObject(QLatin1String(kObjectPath), this,
                            QDBusConnection::ExportScriptableSlots))
        return Claim::First;
    // Asked directly rather than through the bus interface's registerService, which waits
    // 25 seconds for a bus that stopped after it greeted us.
    QDBusMessage request = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("RequestName"));
    request << name << uint(kDoNotQueue);
    const QDBusMessage reply = bus.call(request, QDBus::Block, kAnswerMilliseconds);
    const bool answered =
        reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty();
    if (answered && reply.arguments().first().toUInt() == kPrimaryOwner) {
        registered_ = true;
        return Claim::First;
    }
    bus.unregisterObject(QLatin1String(kObjectPath));
    if (!answered) return Claim::First; // the bus refused the name itself or is silent: run

    QDBusMessage call =
        QDBusMessage::createMethodCall(name, QLatin1String(kObjectPath), QLatin1String(kInterface),
                                       QStringLiteral("BringToFront"));
    const QDBusMessage answer = bus.call(call, QDBus::Block, kAnswerMilliseconds);
    return answer.type() == QDBusMessage::ReplyMessage ? Claim::HandedOver : Claim::NoAnswer;
}

void DBusRunningCopy::setBringToFrontHandler(Handler handler) {
    handler_ = std::move(handler);
}

void DBusRunningCopy::BringToFront() {
    // Answered at once; the bar comes forward from the event loop right after.
    QTimer::singleShot(0, this, [this] {
        Handler handler = handler_; // the handler may replace itself
        if (handler) handler();
    });
}

} // namespace kb
