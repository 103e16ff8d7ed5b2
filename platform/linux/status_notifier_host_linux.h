#pragma once

namespace kb {

// Whether a StatusNotifierItem host is registered on the session bus now, asked and answered
// at once (within a second). False without a session bus.
bool statusNotifierHostRegistered();

} // namespace kb
