#pragma once

#include "ui/tracked_window.h"

class QLabel;
class QPushButton;
class QTimer;

namespace kb {

class Module1;
class LinkLabel;

// The about box: name, version, copyright and the maker's two links in white and cyan on
// black. Its five plain lines fade in from black to white when it opens.
class Form6 : public TrackedDialog {
    Q_OBJECT
public:
    explicit Form6(Module1& app);

    // Climbs from 0 to 260 in steps of 5, one step a tick of Timer1.
    int FadeLevel = 0;

    QLabel* Picture1 = nullptr;      // the program icon in its sunken box
    QLabel* Label1 = nullptr;        // name
    QLabel* Label2 = nullptr;        // version
    QLabel* Label3 = nullptr;        // copyright
    QLabel* Label4 = nullptr;        // "Mail =>"
    QLabel* Label5 = nullptr;        // "HomePage => "
    LinkLabel* Label6 = nullptr;     // contact address
    LinkLabel* Label7 = nullptr;     // home page
    QPushButton* Command1 = nullptr; // OK
    QTimer* Timer1 = nullptr;        // the fade

    // One step of the fade.
    void Timer1_Timer();

private:
    Module1& app_;
};

} // namespace kb
