#pragma once

#include "platform/qt/tray_qt.h"
#include "platform/tray.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <map>
#include <memory>

class QDBusServiceWatcher;
class QMenu;

namespace kb {

class StatusNotifierItem;

// The notification-area icon on Linux, always of the kind the running host draws best: a
// StatusNotifierItem of our own while a StatusNotifierWatcher with a host is on the session bus,
// Qt's XEmbed icon while there is none. It follows the watcher as it comes and goes (a panel
// started late, a shell restarted at a screen lock), making each icon again in the other kind.
//
// Qt decides once per process whether a QSystemTrayIcon is a StatusNotifierItem, at the first
// icon, and keeps that answer; its own item cannot be made after that. So a QSystemTrayIcon is
// made only while no host is there: Qt's answer is then always "no D-Bus tray", and the icons it
// makes are XEmbed ones, while the StatusNotifierItem is this class's.
class FollowingTray : public QObject, public Tray {
    Q_OBJECT

public:
    FollowingTray();
    ~FollowingTray() override;
    bool notifyIcon(unsigned message, const QByteArray& record) override;
    void setReceiver(quint32 hwnd, Notify receiver) override;
    quint32 iconHandle(const QIcon& icon) override;
    void setIconMenu(quint32 hwnd, quint32 id, QMenu* menu) override;

private slots:
    void recheckHost();
    void itemUnregistered(const QString& service);

private:
    using Key = std::pair<quint32, quint32>;
    bool hostMode();
    void follow(bool host);
    bool addItem(const Key& key, const QByteArray& record);
    void deliver(quint32 owner, int code);

    QtTray xembed_;
    std::map<Key, QByteArray> records_;                        // the icons shown now
    std::map<Key, std::unique_ptr<StatusNotifierItem>> items_; // while a host is there
    std::map<Key, QPointer<QMenu>> menus_;
    QHash<quint32, Notify> receivers_;
    QDBusServiceWatcher* watcher_ = nullptr;
    int host_ = -1; // unknown until asked, then 0 or 1
    int serial_ = 0;
    std::map<Key, int> registeredAgain_; // how often the watcher dropped an item still shown
};

} // namespace kb
