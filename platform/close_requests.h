#pragma once

#include <functional>

namespace kb {

// Requests from outside the program that it close: the session ending (log-off, shutdown) and
// the termination signals. The handler runs on the user-interface thread, from the event loop;
// a request that comes before a handler is set is handed to the handler when it is set. Each
// system's side watches for the requests and passes each to request().
class CloseRequests {
public:
    using Handler = std::function<void()>;
    virtual ~CloseRequests() = default;
    void setHandler(Handler handler);

protected:
    void request();

private:
    Handler handler_;
    bool pending_ = false;
};

} // namespace kb
