#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

namespace kb {

// One entry of the portal's shortcut list, a(sa{sv}): the id and its properties
// ("description", "preferred_trigger"; the desktop answers with "trigger_description").
struct PortalShortcutEntry {
    QString id;
    QVariantMap properties;
};

// The program's one shortcut, "show-bar", with the keys (Windows virtual-key codes) as its
// preferred trigger where they make one.
QList<PortalShortcutEntry> wantedShortcuts(const QList<int>& virtualKeys);

// Whether the desktop must be asked to bind `wanted`: a shortcut it does not list yet, or lists
// with another description. Binding opens the desktop's confirmation (KDE: System Settings at
// every start), and a listed shortcut keeps the keys the user gave it, so what is listed stays.
bool shortcutsNeedBinding(const QList<PortalShortcutEntry>& listed,
                          const QList<PortalShortcutEntry>& wanted);

// The keys the desktop reports for `id` ("Ctrl+M"), empty when it reports none.
QString listedTrigger(const QList<PortalShortcutEntry>& listed, const QString& id);

} // namespace kb

Q_DECLARE_METATYPE(kb::PortalShortcutEntry)
