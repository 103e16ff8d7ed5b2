#include "platform/linux/global_shortcut_linux.h"

#include "platform/linux/portal_shortcut_list_linux.h"
#include "platform/linux/portal_trigger_linux.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPointer>

#include <cstdio>

namespace kb {

QDBusArgument& operator<<(QDBusArgument& arg, const PortalShortcutEntry& entry) {
    arg.beginStructure();
    arg << entry.id << entry.properties;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, PortalShortcutEntry& entry) {
    arg.beginStructure();
    arg >> entry.id >> entry.properties;
    arg.endStructure();
    return arg;
}

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kShortcutId = QStringLiteral("show-bar");

// Receives a D-Bus signal as a whole message. Qt 6.4 connects a signal to a slot taking
// QDBusObjectPath only after qRegisterMetaType<QDBusObjectPath>() and fails silently
// otherwise; a slot taking the message always works.
class SignalSink : public QObject {
    Q_OBJECT
public:
    std::function<void(const QDBusMessage&)> handler;
    bool once = false; // a request's answer: the first message ends the sink
public slots:
    void receive(const QDBusMessage& message) {
        if (!handler) return;
        // A copy: the handler may end this sink or its owner.
        auto run = handler;
        if (once) end();
        run(message);
    }

public:
    void end() {
        handler = nullptr;
        deleteLater();
    }
};

QVariantMap mapArgument(const QVariant& v) {
    if (v.canConvert<QDBusArgument>()) return qdbus_cast<QVariantMap>(v.value<QDBusArgument>());
    return v.toMap();
}

QString pathText(const QVariant& v) {
    if (v.canConvert<QDBusObjectPath>() && v.userType() == qMetaTypeId<QDBusObjectPath>())
        return v.value<QDBusObjectPath>().path();
    return v.toString();
}

} // namespace

PortalGlobalShortcut::PortalGlobalShortcut() {
    qDBusRegisterMetaType<PortalShortcutEntry>();
    qDBusRegisterMetaType<QList<PortalShortcutEntry>>();
}

PortalGlobalShortcut::~PortalGlobalShortcut() = default;

void PortalGlobalShortcut::fail(const char* why, State after) {
    state_ = after;
    if (reported_) return;
    reported_ = true;
    std::fprintf(stderr,
                 "kestrelbar: %s; a desktop shortcut that runs kestrelbar brings the bar "
                 "up instead (see the help)\n",
                 why);
}

void PortalGlobalShortcut::bind(const QList<int>& virtualKeys, Activated activated) {
    keys_ = virtualKeys;
    activated_ = std::move(activated);
    switch (state_) {
    case State::Idle:
        start();
        break;
    case State::Ready:
    case State::Refused:
        if (asked_ != keys_) {
            closeSession();
            createSession();
        }
        break;
    case State::Asking: // the keys are read again when the current step ends
    case State::Failed:
        break;
    }
}

void PortalGlobalShortcut::start() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // Nothing to suggest: without a bus a second start cannot reach this one either.
        state_ = State::Failed;
        reported_ = true;
        std::fprintf(stderr, "kestrelbar: no session bus, so no global shortcut from the desktop; "
                             "the hotkey sees only keys typed into X11 windows\n");
        return;
    }
    state_ = State::Asking;
    auto* sink = new SignalSink;
    sink->setParent(this);
    sink->handler = [this](const QDBusMessage& m) { onActivated(m); };
    bus.connect(kService, kPath, kInterface, QStringLiteral("Activated"), sink,
                SLOT(receive(QDBusMessage)));

    // The interface's version property answers only where the portal has the interface.
    QDBusMessage get = QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kInterface << QStringLiteral("version");
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(get), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        if (w->isError()) {
            fail("the desktop portal offers no global shortcuts "
                 "(org.freedesktop.portal.GlobalShortcuts)");
            return;
        }
        createSession();
    });
}

void PortalGlobalShortcut::request(const QString& method, QList<QVariant> arguments,
                                   QVariantMap options,
                                   std::function<void(uint, const QVariantMap&)> done) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString token = QStringLiteral("kestrelbar%1").arg(++requests_);
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString requestPath =
        QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
    options.insert(QStringLiteral("handle_token"), token);

    // Subscribed before the call, so that an answer that comes at once is not missed.
    auto* sink = new SignalSink;
    sink->setParent(this);
    sink->once = true;
    sink->handler = [done](const QDBusMessage& m) {
        const QList<QVariant> args = m.arguments();
        const uint code = args.value(0).toUInt();
        done(code, args.size() > 1 ? mapArgument(args.at(1)) : QVariantMap());
    };
    bus.connect(kService, requestPath, QStringLiteral("org.freedesktop.portal.Request"),
                QStringLiteral("Response"), sink, SLOT(receive(QDBusMessage)));

    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    arguments.append(options);
    call.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, sink = QPointer<SignalSink>(sink), method](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                if (!w->isError()) return;
                if (sink && sink->handler) sink->end();
                const QByteArray why = QStringLiteral("the desktop portal refused %1 (%2)")
                                           .arg(method, w->error().message())
                                           .toLocal8Bit();
                fail(why.constData());
            });
}

namespace {

QList<PortalShortcutEntry> shortcutsOf(const QVariantMap& results) {
    const QVariant v = results.value(QStringLiteral("shortcuts"));
    if (!v.canConvert<QDBusArgument>()) return {};
    const QDBusArgument arg = v.value<QDBusArgument>();
    if (arg.currentSignature() != QLatin1String("a(sa{sv})")) return {};
    return qdbus_cast<QList<PortalShortcutEntry>>(arg);
}

} // namespace

void PortalGlobalShortcut::createSession() {
    state_ = State::Asking;
    const QList<int> keys = keys_;
    asked_ = keys;
    QVariantMap options;
    options.insert(QStringLiteral("session_handle_token"), portalSessionToken(keys));
    // Some implementations (KDE Plasma 5.27) register only the shortcuts named here and ignore
    // BindShortcuts' list, so the list goes with both calls.
    options.insert(QStringLiteral("shortcuts"), QVariant::fromValue(wantedShortcuts(keys)));
    request(QStringLiteral("CreateSession"), {}, options,
            [this](uint code, const QVariantMap& results) {
                if (code != 0) {
                    fail("the desktop did not grant a global shortcut", State::Refused);
                    return;
                }
                session_ = pathText(results.value(QStringLiteral("session_handle")));
                listShortcuts();
            });
}

void PortalGlobalShortcut::listShortcuts() {
    const QList<int> keys = asked_.value_or(keys_);
    request(QStringLiteral("ListShortcuts"), {QVariant::fromValue(QDBusObjectPath(session_))}, {},
            [this, keys](uint code, const QVariantMap& results) {
                const QList<PortalShortcutEntry> listed = shortcutsOf(results);
                // What the desktop already holds (from an earlier start, or KDE's own
                // registration at CreateSession) is not bound again: binding is what opens its
                // settings, and the keys listed are the ones its user may have chosen.
                if (code == 0 && !shortcutsNeedBinding(listed, wantedShortcuts(keys))) {
                    ready(keys, listedTrigger(listed, kShortcutId));
                    return;
                }
                bindShortcuts();
            });
}

void PortalGlobalShortcut::bindShortcuts() {
    // The session's keys, even if the settings changed since it was created.
    const QList<int> keys = asked_.value_or(keys_);
    request(QStringLiteral("BindShortcuts"),
            {QVariant::fromValue(QDBusObjectPath(session_)),
             QVariant::fromValue(wantedShortcuts(keys)), QString()},
            {}, [this, keys](uint code, const QVariantMap& results) {
                if (code != 0) {
                    fail("the desktop did not bind the global shortcut", State::Refused);
                    return;
                }
                ready(keys, listedTrigger(shortcutsOf(results), kShortcutId));
            });
}

void PortalGlobalShortcut::ready(const QList<int>& keys, const QString& trigger) {
    state_ = State::Ready;
    // Unlike the key watcher, the desktop takes these keys from every other program (Ctrl+M is
    // Enter in a terminal): the user is told once per combination which keys, and where to
    // change them.
    if (reservedNoted_ != keys) {
        reservedNoted_ = keys;
        const QString keysText = trigger.isEmpty() ? portalTrigger(keys) : trigger;
        if (!keysText.isEmpty()) {
            std::fprintf(stderr,
                         "kestrelbar: the desktop now keeps %s for the bar and takes it from "
                         "every other program; change it in the desktop's shortcut settings "
                         "(entry %s) or the hotkey in the bar's settings\n",
                         qPrintable(keysText), qPrintable(portalSessionToken(keys)));
        }
    }
    // The settings changed while the portal was asked.
    if (keys_ != keys) bind(keys_, activated_);
}

void PortalGlobalShortcut::closeSession() {
    if (session_.isEmpty()) return;
    QDBusMessage close = QDBusMessage::createMethodCall(
        kService, session_, QStringLiteral("org.freedesktop.portal.Session"),
        QStringLiteral("Close"));
    QDBusConnection::sessionBus().asyncCall(close);
    session_.clear();
}

void PortalGlobalShortcut::onActivated(const QDBusMessage& message) {
    const QList<QVariant> args = message.arguments();
    if (args.size() < 2 || state_ != State::Ready) return;
    if (pathText(args.at(0)) != session_ || args.at(1).toString() != kShortcutId) return;
    // A copy: the handler may rebind.
    Activated activated = activated_;
    if (activated) activated();
}

} // namespace kb

#include "global_shortcut_linux.moc"
