#pragma once

#include "lazy_window.h"

class QTimer;

namespace kb {

class Module1;

// The start-up window: splash, notification-area icon owner and host of the hotkey timer.
class Form2 : public TrackedWidget {
    Q_OBJECT
public:
    explicit Form2(Module1& app);

    QTimer* Timer1 = nullptr; // 200 ms once: the icon, then the bar
    QTimer* Timer2 = nullptr; // the hotkey watcher

private:
    Module1& app_;
};

} // namespace kb
