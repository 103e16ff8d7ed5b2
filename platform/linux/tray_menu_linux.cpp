/*
 * Answers a host's dbusmenu calls from a live QMenu. An entry gets its number when layout() first
 * walks over it, and 0 stands for the menu itself; the other calls look these numbers up, so a
 * host has to fetch a layout before it can ask about an entry or click it. Each menu walked is
 * also watched, and its changes raise the revision and are announced with LayoutUpdated. A click
 * runs only after its call has been answered.
 */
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

namespace {

// What one call may ask: far more than a menu of a few entries and a submenu ever needs from
// a host, little enough that every call is answered in a millisecond or two with a reply that
// fits the socket at once. Larger calls get an error reply.
constexpr qsizetype kMostIds = 256;
// Also the number of characters of a refused property name that GetProperty() repeats in its
// error.
constexpr qsizetype kMostNames = 64;
// Levels a layout is walked down, whatever depth is asked (-1, "all", included).
constexpr int kMostDepth = 8;

} // namespace

DBusMenuExporter::DBusMenuExporter(QMenu* menu, QObject* parent) : QObject(parent), menu_(menu) {
    if (menu) watch(menu);
}

QString DBusMenuExporter::textDirection() const {
    return QGuiApplication::layoutDirection() == Qt::RightToLeft ? QStringLiteral("rtl")
                                                                 : QStringLiteral("ltr");
}

// Copies the text character by character: "&Open" becomes "_Open", "Save && Quit" becomes "Save &
// Quit", and "a_b" becomes "a__b", because a single underscore would mark a mnemonic.
QString DBusMenuExporter::hostLabel(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'_') {
            out += QStringLiteral("__");
        } else if (c == u'&') {
            // The pair is tested first, or "&&" would be taken for a mnemonic mark. A single "&"
            // at the very end has no letter to mark and is dropped.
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
    // layout() comes here each time it walks a menu; without this test every walk would add
    // another connection to destroyed.
    if (watched_.contains(menu)) return;
    watched_.insert(menu);
    menu->installEventFilter(this);
    // A later menu may get the address of a destroyed one, and an entry left behind would keep it
    // from being watched.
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
                // Cleared before the signal goes out, so that a change made while it is handled
                // schedules a new announcement.
                updatePending_ = false;
                ++revision_;
                // Parent 0 reports the whole tree as changed, whichever submenu the event came
                // from.
                emit LayoutUpdated(revision_, 0);
            });
        }
        break;
    default:
        break;
    }
    // The event is only observed here; the menu still has to receive it.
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

// The QPointers make an id unknown as soon as its action, or for 0 the menu, is destroyed, even if
// the host still shows it.
bool DBusMenuExporter::known(int id) const {
    return id == 0 ? !menu_.isNull() : !actions_.value(id).isNull();
}

QMenu* DBusMenuExporter::menuOf(int id) const {
    if (id == 0) return menu_;
    QAction* action = actions_.value(id);
    return action ? action->menu() : nullptr;
}

// An unknown id gives an empty map. An empty list of names means all properties; otherwise names
// the entry does not have are left out, so "label" and "toggle-type" asked of a plain entry yield
// the label alone.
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

// Depth counts the levels below the entry: 0 gives the entry alone, 1 adds its direct children. A
// submenu cut off by the depth still has its id and, unless the names leave it out,
// "children-display", so the host can ask for it separately.
DBusMenuLayout DBusMenuExporter::layout(int id, int depth, const QStringList& names) {
    DBusMenuLayout item;
    item.id = id;
    item.properties = properties(id, names);
    QMenu* menu = menuOf(id);
    if (!menu || depth == 0) return item;
    // From here on the host holds a copy of these entries, so changes to them must be noticed.
    watch(menu);
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions)
        item.children.append(layout(idOf(action), depth - 1, names));
    return item;
}

// The limits themselves still pass: 256 ids are answered, 257 are refused. On true the caller
// returns at once, and what it returns is not sent, as the error reply takes its place.
bool DBusMenuExporter::refusedAsTooLarge(qsizetype ids, qsizetype names) {
    if (ids <= kMostIds && names <= kMostNames) return false;
    if (calledFromDBus())
        sendErrorReply(QDBusError::InvalidArgs,
                       QStringLiteral("at most %1 ids and %2 property names in one call")
                           .arg(kMostIds)
                           .arg(kMostNames));
    return true;
}

uint DBusMenuExporter::GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                                 DBusMenuLayout& out) {
    if (refusedAsTooLarge(1, propertyNames.size())) return 0;
    if (!known(parentId)) {
        sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("no menu entry %1").arg(parentId));
        return 0;
    }
    // A depth of -1 or 20 becomes 8, while 3 stays 3.
    const int depth =
        recursionDepth < 0 || recursionDepth > kMostDepth ? kMostDepth : recursionDepth;
    out = layout(parentId, depth, propertyNames);
    return revision_;
}

// Unknown ids are skipped without an error, and the items come in the order of first asking: for
// 3, 3 and an unknown 9 the reply holds one item.
QList<DBusMenuItem> DBusMenuExporter::GetGroupProperties(const QList<int>& ids,
                                                         const QStringList& propertyNames) {
    if (refusedAsTooLarge(ids.size(), propertyNames.size())) return {};
    QList<DBusMenuItem> items;
    QSet<int> seen; // each entry once, however often it is asked for
    for (int id : ids)
        if (known(id) && !seen.contains(id)) {
            seen.insert(id);
            items.append({id, properties(id, propertyNames)});
        }
    return items;
}

QDBusVariant DBusMenuExporter::GetProperty(int id, const QString& name) {
    const QVariantMap props = properties(id, {name});
    // A known entry may still lack the property, as a separator has no label; that is refused like
    // an unknown id.
    if (!known(id) || !props.contains(name)) {
        sendErrorReply(QDBusError::InvalidArgs,
                       QStringLiteral("no property %1").arg(name.left(kMostNames)));
        // Only satisfies the return type, since the error has already been sent.
        return QDBusVariant(QVariant(0));
    }
    return QDBusVariant(props.value(name));
}

bool DBusMenuExporter::clicked(int id) {
    // A QPointer, because the entry may be deleted before the timer fires. Its state is tested
    // then and not now, so an entry disabled or hidden meanwhile is not triggered.
    QPointer<QAction> action = actions_.value(id);
    if (!action) return false;
    // After the reply: the entry may open a modal dialog, and the host waits for the answer.
    QTimer::singleShot(0, this, [action] {
        if (action && action->isEnabled() && action->isVisible() && !action->menu())
            action->trigger();
    });
    return true;
}

// Other events, such as hovering, need no action. A click on an unknown id is ignored here,
// whereas EventGroup() returns such ids.
void DBusMenuExporter::Event(int id, const QString& eventId, const QDBusVariant&, uint) {
    if (eventId == QLatin1String("clicked")) clicked(id);
}

QList<int> DBusMenuExporter::EventGroup(const QList<DBusMenuEvent>& events) {
    if (refusedAsTooLarge(events.size(), 0)) return {};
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

// Unknown ids go into idErrors; the returned list stays empty because no menu needs fetching again
// before it is shown, as in AboutToShow().
QList<int> DBusMenuExporter::AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors) {
    if (refusedAsTooLarge(ids.size(), 0)) return {};
    for (int id : ids)
        if (!known(id)) idErrors.append(id);
    return {};
}

} // namespace kb
