#pragma once

#include "platform/tray.h"
#include "platform/tray_icon_handles.h"

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>
#include <map>
#include <memory>

namespace kb {

// The code that an icon event is reported as: the mouse message number the owner's handler
// expects, or 0 for an event that is not passed on. A StatusNotifierItem host never reports a
// double click; its activation (usually a left click) stands in for one there.
int trayEventCode(QSystemTrayIcon::ActivationReason reason, bool statusNotifierHost);

// The notification-area icon over QSystemTrayIcon: the record's tip, icon and owner drive one
// QSystemTrayIcon per (owner, id). The owner pops its menu itself on the right press (the
// Windows notification area, the XEmbed tray), so the icon's menu is not used.
class QtTray : public QObject, public Tray {
public:
    QtTray();
    ~QtTray() override;
    bool notifyIcon(unsigned message, const QByteArray& record) override;
    void setReceiver(quint32 hwnd, Notify receiver) override;
    quint32 iconHandle(const QIcon& icon) override;
    void setIconMenu(quint32, quint32, QMenu*) override {}
    // The icon a handle from iconHandle() stands for; a null icon for any other number.
    QIcon icon(quint32 handle) const;

private:
    struct Entry {
        std::unique_ptr<QSystemTrayIcon> icon;
        quint32 owner = 0;
        bool reports = false; // the record asked for mouse events
    };
    void deliver(quint32 owner, int code);

    std::map<std::pair<quint32, quint32>, Entry> icons_;
    QHash<quint32, Notify> receivers_;
    TrayIconHandles iconHandles_;
};

} // namespace kb
