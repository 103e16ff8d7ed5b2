#pragma once

#include "platform/launch_feedback.h"

#include <QObject>

namespace kb {

// Launch feedback through the X11 startup-notification messages, broadcast on the root window.
// The time in the startup id is that of the user's last click or key press on one of the
// program's windows, so the window manager lets the started program's window take the focus
// from the one the user clicked. Without X11 (offscreen, native Wayland) it announces nothing.
class X11LaunchFeedback : public QObject, public LaunchFeedback {
public:
    X11LaunchFeedback();
    Ticket announce(const Item& item) override;
    void withdraw(const Ticket& ticket) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    unsigned long lastUserTime_ = 0; // an X Time; 0 until the user clicks or types
    int launches_ = 0;
};

} // namespace kb
