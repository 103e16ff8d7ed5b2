#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace kb {

// Starts a DBusActivatable application the way the desktop does: org.freedesktop.Application's
// Activate on its well-known name, which the bus starts from its service file when the
// application does not run yet. The call does not wait: `done` gets the outcome later, on
// this thread (an empty text on success, else the reason).
class DBusActivation : public QObject {
public:
    using Done = std::function<void(const QString& error)>;

    // The session bus unless told otherwise (tests hand over a private one).
    void setConnection(const QDBusConnection& connection) { connection_ = connection; }

    // False, with the reason, when the call cannot even be sent (no session bus).
    bool activate(const QString& busName, const QString& startupId, const QString& activationToken,
                  Done done, QString* error);

private:
    std::optional<QDBusConnection> connection_;
};

// The object path an application with that bus name serves: dots become slashes, dashes
// underscores ("org.example.App-1" is /org/example/App_1).
QString applicationObjectPath(const QString& busName);

} // namespace kb
