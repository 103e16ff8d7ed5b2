#include "platform/linux/tray_menu_linux.h"

#include <QAction>
#include <QActionGroup>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QTimer>

namespace kb {

DBusMenuExporter::DBusMenuExporter(QMenu* menu, QObject* parent) : QObject(parent), menu_(menu) {
    if (menu) watch(menu);
}

QString DBusMenuExporter::textDirection() const {
    return QGuiApplication::layoutDirection() == Qt::RightToLeft ? QStringLiteral("rtl")
                                                                 : QStringLiteral("ltr");
}

QString DBusMenuExporter::hostLabel(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'_') {
            out += QStringLiteral("__");
        } else if (c == u'&') {
            if (i + 1 < text.size() && text.at(i + 1) == u'&') {
                out += u'&';
                ++i;
            } else if (i + 1 < text.size()) {
                out += u'_';
            }
        } else {
            out += c;
        }
    }
    return out;
}

void DBusMenuExporter::watch(QMenu* menu) {
    if (watched_.contains(menu)) return;
    watched_.insert(menu);
    menu->installEventFilter(this);
    connect(menu, &QObject::destroyed, this, [this, menu] { watched_.remove(menu); });
}

bool DBusMenuExporter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ActionAdded:
    case QEvent::ActionRemoved:
    case QEvent::ActionChanged:
        // Many changes come at once (a menu being filled); the host hears of them once.
        if (!updatePending_) {
            updatePending_ = true;
            QTimer::singleShot(0, this, [this] {
                updatePending_ = false;
                ++revision_;
                emit LayoutUpdated(revision_, 0);
            });
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

int DBusMenuExporter::idOf(QAction* action) {
    auto it = ids_.constFind(action);
    if (it != ids_.constEnd()) return *it;
    const int id = int(ids_.size()) + 1;
    ids_.insert(action, id);
    actions_.insert(id, action);
    connect(action, &QObject::destroyed, this, [this, action, id] {
        ids_.remove(action);
        actions_.remove(id);
    });
    return id;
}

bool DBusMenuExporter::known(int id) const {
    return id == 0 ? !menu_.isNull() : !actions_.value(id).isNull();
}

QMenu* DBusMenuExporter::menuOf(int id) const {
    if (id == 0) return menu_;
    QAction* action = actions_.value(id);
    return action ? action->menu() : nullptr;
}

QVariantMap DBusMenuExporter::properties(int id, const QStringList& names) const {
    QVariantMap props;
    QAction* action = id == 0 ? nullptr : actions_.value(id).data();
    if (id == 0) {
        props.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    } else if (action && action->isSeparator()) {
        props.insert(QStringLiteral("type"), QStringLiteral("separator"));
        props.insert(QStringLiteral("visible"), action->isVisible());
    } else if (action) {
        props.insert(QStringLiteral("label"), hostLabel(action->text()));
        props.insert(QStringLiteral("enabled"), action->isEnabled());
        props.insert(QStringLiteral("visible"), action->isVisible());
        if (action->isCheckable()) {
            const bool radio = action->actionGroup() && action->actionGroup()->isExclusive();
            props.insert(QStringLiteral("toggle-type"),
                         radio ? QStringLiteral("radio") : QStringLiteral("checkmark"));
            props.insert(QStringLiteral("toggle-state"), action->isChecked() ? 1 : 0);
        }
        if (action->menu())
            props.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    }
    if (names.isEmpty()) return props;
    QVariantMap chosen;
    for (const QString& name : names)
        if (props.contains(name)) chosen.insert(name, props.value(name));
    return chosen;
}

DBusMenuLayout DBusMenuExporter::layout(int id, int depth, const QStringList& names) {
    DBusMenuLayout item;
    item.id = id;
    item.properties = properties(id, names);
    QMenu* menu = menuOf(id);
    if (!menu || depth == 0) return item;
    watch(menu);
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions)
        item.children.append(layout(idOf(action), depth < 0 ? -1 : depth - 1, names));
    return item;
}

uint DBusMenuExporter::GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                                 DBusMenuLayout& out) {
    if (!known(parentId)) {
        sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("no menu entry %1").arg(parentId));
        return 0;
    }
    out = layout(parentId, recursionDepth, propertyNames);
    return revision_;
}

QList<DBusMenuItem> DBusMenuExporter::GetGroupProperties(const QList<int>& ids,
                                                         const QStringList& propertyNames) {
    QList<DBusMenuItem> items;
    for (int id : ids)
        if (known(id)) items.append({id, properties(id, propertyNames)});
    return items;
}

QDBusVariant DBusMenuExporter::GetProperty(int id, const QString& name) {
    const QVariantMap props = properties(id, {name});
    if (!known(id) || !props.contains(name)) {
        sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("no property %1").arg(name));
        return QDBusVariant(QVariant(0));
    }
    return QDBusVariant(props.value(name));
}

bool DBusMenuExporter::clicked(int id) {
    QPointer<QAction> action = actions_.value(id);
    if (!action) return false;
    // After the reply: the entry may open a modal dialog, and the host waits for the answer.
    QTimer::singleShot(0, this, [action] {
        if (action && action->isEnabled() && action->isVisible() && !action->menu())
            action->trigger();
    });
    return true;
}

void DBusMenuExporter::Event(int id, const QString& eventId, const QDBusVariant&, uint) {
    if (eventId == QLatin1String("clicked")) clicked(id);
}

QList<int> DBusMenuExporter::EventGroup(const QList<DBusMenuEvent>& events) {
    QList<int> unknown;
    for (const DBusMenuEvent& event : events) {
        if (!known(event.id))
            unknown.append(event.id);
        else if (event.eventId == QLatin1String("clicked"))
            clicked(event.id);
    }
    return unknown;
}

bool DBusMenuExporter::AboutToShow(int) {
    // The layout already sent is current: every change is announced as it happens.
    return false;
}

QList<int> DBusMenuExporter::AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors) {
    for (int id : ids)
        if (!known(id)) idErrors.append(id);
    return {};
}

} // namespace kb
