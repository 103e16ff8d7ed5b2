#pragma once

#include "lazy_window.h"

namespace kb {

class Module1;

// The start-up window: splash, notification-area icon owner and host of the hotkey timer.
class Form2 : public TrackedWidget {
    Q_OBJECT
public:
    explicit Form2(Module1& app);

private:
    Module1& app_;
};

} // namespace kb
