#include "platform/linux/portal_shortcut_list_linux.h"

#include "platform/linux/portal_trigger_linux.h"

namespace kb {

namespace {

const QString kDescription = QStringLiteral("description");

const PortalShortcutEntry* find(const QList<PortalShortcutEntry>& list, const QString& id) {
    for (const PortalShortcutEntry& entry : list)
        if (entry.id == id) return &entry;
    return nullptr;
}

} // namespace

QList<PortalShortcutEntry> wantedShortcuts(const QList<int>& virtualKeys) {
    PortalShortcutEntry entry;
    entry.id = QStringLiteral("show-bar");
    entry.properties.insert(kDescription, QStringLiteral("Show the bar"));
    const QString trigger = portalTrigger(virtualKeys);
    if (!trigger.isEmpty()) entry.properties.insert(QStringLiteral("preferred_trigger"), trigger);
    return {entry};
}

bool shortcutsNeedBinding(const QList<PortalShortcutEntry>& listed,
                          const QList<PortalShortcutEntry>& wanted) {
    for (const PortalShortcutEntry& entry : wanted) {
        const PortalShortcutEntry* known = find(listed, entry.id);
        if (!known) return true;
        if (known->properties.value(kDescription).toString() !=
            entry.properties.value(kDescription).toString())
            return true;
    }
    return false;
}

QString listedTrigger(const QList<PortalShortcutEntry>& listed, const QString& id) {
    const PortalShortcutEntry* entry = find(listed, id);
    return entry ? entry->properties.value(QStringLiteral("trigger_description")).toString()
                 : QString();
}

} // namespace kb
