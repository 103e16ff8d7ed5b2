#pragma once

class QDBusConnection;

namespace kb {

// Lets a connection take in any burst of calls without going deaf. The D-Bus library stops
// reading a connection while the messages it has read and not yet freed pass a limit, and
// reads again when they drop below it; Qt frees a call to an object in the object's thread,
// and the library then asks for the reading to resume from that thread, which Qt refuses
// ("Socket notifiers cannot be enabled or disabled from another thread"): the connection
// never reads again. Without the limit the library never stops reading; the bus daemon still
// bounds what it queues for one connection.
void liftReceiveLimit(const QDBusConnection& connection);

} // namespace kb
