#pragma once

#include <QString>

namespace kb {

// The desktop's feedback while a program the user asked for starts (a busy pointer, a taskbar
// entry), and the proof that lets the program's first window take the focus. Callers rely on:
// - announce: tells the desktop a launch begins, stamped with the time of the user's last
//   click or key press; returns what the program is to be handed (both empty where the
//   desktop takes no announcement). The program ends the feedback itself when its window
//   shows; the announcement also lapses on its own after a while.
// - withdraw: ends the feedback of a launch that failed.
class LaunchFeedback {
public:
    struct Item {
        QString name;          // what the desktop shows while it starts
        QString icon;          // an icon name or file
        QString program;       // the program file
        QString applicationId; // the desktop entry's path
        QString wmClass;       // the class its windows will have, when the entry says
    };
    struct Ticket {
        QString startupId;       // DESKTOP_STARTUP_ID, and the activation's desktop-startup-id
        QString activationToken; // XDG_ACTIVATION_TOKEN, and the activation's activation-token
    };

    virtual ~LaunchFeedback() = default;
    virtual Ticket announce(const Item& item) = 0;
    virtual void withdraw(const Ticket& ticket) = 0;
};

} // namespace kb
