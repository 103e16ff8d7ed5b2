#pragma once

#include "platform/global_shortcut.h"

#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace kb {

// The shortcut through the XDG desktop portal (org.freedesktop.portal.GlobalShortcuts): one
// session, one shortcut "show-bar". Every portal request answers through a Response signal on a
// request object, so each step waits for that signal, never for the call's own reply.
class PortalGlobalShortcut : public QObject, public GlobalShortcut {
public:
    PortalGlobalShortcut();
    ~PortalGlobalShortcut() override;
    void bind(const QList<int>& virtualKeys, Activated activated) override;

private:
    // Refused: the desktop (or its user) said no to these keys, and other keys ask again.
    // Failed: no portal with global shortcuts; nothing is asked again.
    enum class State { Idle, Asking, Ready, Refused, Failed };
    void start();
    void createSession();
    void listShortcuts();
    void bindShortcuts();
    void ready(const QList<int>& keys, const QString& trigger);
    void closeSession();
    // Calls `method` with `arguments` then `options`, whose handle_token this adds, and runs
    // `done` with the Response's code and results.
    void request(const QString& method, QList<QVariant> arguments, QVariantMap options,
                 std::function<void(uint, const QVariantMap&)> done);
    void onActivated(const QDBusMessage& message);
    void fail(const char* why, State after = State::Failed);

    State state_ = State::Idle;
    QList<int> keys_;
    // The keys of the last session asked for.
    std::optional<QList<int>> asked_;
    // The keys last reported as taken by the desktop.
    std::optional<QList<int>> reservedNoted_;
    Activated activated_;
    QString session_;
    int requests_ = 0;
    bool reported_ = false;
};

} // namespace kb
