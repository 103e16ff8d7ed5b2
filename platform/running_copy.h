#pragma once

#include <functional>

namespace kb {

// One running copy of the program per user and display. The first start claims the place; a
// later start asks that copy to bring its bar to the front and ends. Where there is no way to
// tell (no session bus), every start runs.
class RunningCopy {
public:
    enum class Claim {
        First,      // this copy runs (also when no other copy can be reached at all)
        HandedOver, // a copy already runs here and took the request: this one ends
        NoAnswer,   // a copy holds the place but did not answer in time
    };
    using Handler = std::function<void()>;

    virtual ~RunningCopy() = default;
    virtual Claim claim() = 0;
    // What the first copy does when a later start asks it to come to the front. Runs on the
    // user-interface thread, from the event loop.
    virtual void setBringToFrontHandler(Handler handler) = 0;
};

} // namespace kb
