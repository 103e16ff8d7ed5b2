#pragma once

#include <QList>
#include <QString>

namespace kb {

// The keys as a shortcut trigger in the portal's notation ("CTRL+m", "F5", "CTRL+KP_Add"):
// modifiers, then one key by its keysym name. Empty when the keys make no such trigger (no key
// besides Ctrl, two of them, or a code that names no key), so that the desktop lets its user
// choose.
QString portalTrigger(const QList<int>& virtualKeys);

// The portal session's token for the keys ("kestrelbar_CTRL_m"). Desktops keep the key of a
// shortcut by session token and reuse it over the preferred trigger later, so each combination
// has a session of its own: a changed combination takes effect, and a key that the user set in
// the desktop for a combination stays with it.
QString portalSessionToken(const QList<int>& virtualKeys);

} // namespace kb
