#include "platform/close_requests.h"

namespace kb {

void CloseRequests::setHandler(Handler handler) {
    handler_ = std::move(handler);
    if (pending_ && handler_) {
        pending_ = false;
        handler_();
    }
}

void CloseRequests::request() {
    if (!handler_) {
        pending_ = true;
        return;
    }
    Handler handler = handler_; // the handler may end the program or replace itself
    handler();
}

} // namespace kb
