#pragma once

#include "platform/tray.h"

#include <QHash>
#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace kb {

// The code that an icon event is reported as: the mouse message number the owner's handler
// expects, or 0 for an event that is not passed on. A StatusNotifierItem host never reports a
// double click; its activation (usually a left click) stands in for one there.
int trayEventCode(QSystemTrayIcon::ActivationReason reason, bool statusNotifierHost);

// The notification-area icon over QSystemTrayIcon: the record's tip, icon and owner drive one
// QSystemTrayIcon per (owner, id).
class QtTray : public QObject, public Tray {
public:
    // `hostDrawsMenus` tells, asked once at the first icon, whether the icons become
    // StatusNotifierItems, whose host draws their menu; without it they never do.
    explicit QtTray(std::function<bool()> hostDrawsMenus = {});
    ~QtTray() override;
    bool notifyIcon(unsigned message, const QByteArray& record) override;
    void setReceiver(quint32 hwnd, Notify receiver) override;
    quint32 iconHandle(const QIcon& icon) override;
    void setIconMenu(quint32 hwnd, quint32 id, QMenu* menu) override;

private:
    struct Entry {
        // The entries of the owner's menu, exported to the host; the owner's own menu stays
        // as it is, popped by the owner. Declared first, so that the icon goes before it.
        std::unique_ptr<QMenu> hostMenu;
        std::unique_ptr<QSystemTrayIcon> icon;
        quint32 owner = 0;
        bool reports = false; // the record asked for mouse events
    };
    bool statusNotifierHost();
    void deliver(quint32 owner, int code);

    std::map<std::pair<quint32, quint32>, Entry> icons_;
    QHash<quint32, Notify> receivers_;
    std::map<std::pair<quint32, quint32>, QPointer<QMenu>> menus_;
    QList<QIcon> iconHandles_;
    std::function<bool()> hostDrawsMenus_;
    std::optional<bool> sniHost_;
};

} // namespace kb
