#pragma once

#include "platform/linux/tray_types_linux.h"

#include <QDBusContext>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

class QAction;
class QMenu;

namespace kb {

// Shows a QMenu to a StatusNotifierItem host as com.canonical.dbusmenu: the host draws the
// entries itself and reports a choice, which triggers the entry's own action. The menu is only
// read, never changed, so the owner can still pop it itself.
class DBusMenuExporter : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)

public:
    explicit DBusMenuExporter(QMenu* menu, QObject* parent = nullptr);

    uint version() const { return 3; }
    QString textDirection() const;
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

    // The label a host shows for a widget text: its mnemonic marked by "_" instead of "&".
    static QString hostLabel(const QString& text);

public slots:
    uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                   kb::DBusMenuLayout& layout);
    QList<kb::DBusMenuItem> GetGroupProperties(const QList<int>& ids,
                                               const QStringList& propertyNames);
    QDBusVariant GetProperty(int id, const QString& name);
    void Event(int id, const QString& eventId, const QDBusVariant& data, uint timestamp);
    QList<int> EventGroup(const QList<kb::DBusMenuEvent>& events);
    bool AboutToShow(int id);
    QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors);

signals:
    void LayoutUpdated(uint revision, int parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int idOf(QAction* action);
    QMenu* menuOf(int id) const;
    bool known(int id) const;
    QVariantMap properties(int id, const QStringList& names) const;
    DBusMenuLayout layout(int id, int depth, const QStringList& names);
    // Sends the error reply for a call that asks for more than any host needs.
    bool refusedAsTooLarge(qsizetype ids, qsizetype names);
    void watch(QMenu* menu);
    bool clicked(int id);

    QPointer<QMenu> menu_;
    QHash<QAction*, int> ids_;
    QHash<int, QPointer<QAction>> actions_;
    QSet<QMenu*> watched_;
    uint revision_ = 1;
    bool updatePending_ = false;
};

} // namespace kb
