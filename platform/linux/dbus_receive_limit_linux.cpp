#include "platform/linux/dbus_receive_limit_linux.h"

#include <QDBusConnection>

#include <climits>
#include <dlfcn.h>

namespace kb {

void liftReceiveLimit(const QDBusConnection& connection) {
    // Qt's D-Bus module is linked to the D-Bus library, so its functions are in the process;
    // looked up by name, they need no headers or link of our own.
    using SetLimit = void (*)(void* connection, long size);
    static const auto setLimit =
        reinterpret_cast<SetLimit>(::dlsym(RTLD_DEFAULT, "dbus_connection_set_max_received_size"));
    void* handle = connection.internalPointer();
    if (setLimit && handle) setLimit(handle, LONG_MAX);
}

} // namespace kb
