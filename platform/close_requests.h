#pragma once

#include <functional>

namespace kb {

// Requests from outside the program that it close: the session ending (log-off, shutdown) and
// the termination signals. The handler runs on the user-interface thread, from the event loop;
// a request that comes before a handler is set is handed to the handler when it is set.
class CloseRequests {
public:
    using Handler = std::function<void()>;
    virtual ~CloseRequests() = default;
    virtual void setHandler(Handler handler) = 0;
};

} // namespace kb
