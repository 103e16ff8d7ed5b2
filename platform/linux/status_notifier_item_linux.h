#pragma once

#include "platform/linux/tray_types_linux.h"

#include <QDBusObjectPath>
#include <QIcon>
#include <QObject>
#include <functional>

class QMenu;

namespace kb {

class DBusMenuExporter;

// One notification-area icon as an org.kde.StatusNotifierItem on a connection of its own, so
// that closing the connection takes the icon off every host at once. The host's activation,
// its context-menu request and its secondary activation reach `deliver` as the mouse codes an
// owner gets from a host that draws the menu itself.
class StatusNotifierItem : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconThemePath READ emptyText)
    Q_PROPERTY(QString IconName READ emptyText)
    Q_PROPERTY(QList<kb::DBusImage> IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ emptyText)
    Q_PROPERTY(QList<kb::DBusImage> OverlayIconPixmap READ noPixmap)
    Q_PROPERTY(QString AttentionIconName READ emptyText)
    Q_PROPERTY(QList<kb::DBusImage> AttentionIconPixmap READ noPixmap)
    Q_PROPERTY(QString AttentionMovieName READ emptyText)
    Q_PROPERTY(kb::DBusToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)

public:
    using Deliver = std::function<void(int code)>;
    // `menu` may be null: the host then has no menu to draw and asks the owner (ContextMenu).
    StatusNotifierItem(const QIcon& icon, const QString& tip, QMenu* menu, Deliver deliver);
    ~StatusNotifierItem() override;

    // Puts the item on the bus under a name with `serial`, unique in this process, and asks the
    // watcher to show it; false without a bus or when the bus refused the item's name.
    bool publish(int serial);
    // Asks the watcher to show the published item once more, under the same name.
    void registerAgain();
    QString serviceName() const { return serviceName_; }

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const;
    QString title() const { return id(); }
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    QString emptyText() const { return {}; }
    QList<DBusImage> iconPixmap() const { return pixmaps_; }
    QList<DBusImage> noPixmap() const { return {}; }
    DBusToolTip toolTip() const;
    bool itemIsMenu() const { return false; }
    QDBusObjectPath menu() const;

public slots:
    void Activate(int x, int y);
    void SecondaryActivate(int x, int y);
    void ContextMenu(int x, int y);
    void Scroll(int delta, const QString& orientation);

signals:
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewToolTip();
    void NewStatus(const QString& status);

private:
    void later(int code);

    QString connectionName_;
    QString serviceName_;
    QList<DBusImage> pixmaps_;
    QString tip_;
    DBusMenuExporter* exporter_ = nullptr;
    Deliver deliver_;
    bool published_ = false;
};

} // namespace kb
