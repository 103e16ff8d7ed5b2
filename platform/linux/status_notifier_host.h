#pragma once

namespace kb {

// Whether a StatusNotifierItem host is registered on the session bus now: Qt then makes the
// notification-area icon such an item (asked once, at the first icon), and the host draws its
// menu. False without a session bus.
bool statusNotifierHostRegistered();

} // namespace kb
