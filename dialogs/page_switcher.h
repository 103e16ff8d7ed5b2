#pragma once

#include "ui/tracked_window.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollBar;

namespace kb {

class Module1;

// The page switcher: a scroll bar over the 20 pages with a preview of the chosen page's
// button names. OK makes that page the current one and recolours the bar.
class Form5 : public TrackedDialog {
    Q_OBJECT
public:
    static constexpr int kPages = 20;
    explicit Form5(Module1& app);

    // Shows the scroll bar's page in the labels and, with the preview on, its 40 names.
    void Refresh();
    void Command2_Click(); // OK

    QScrollBar* FSB1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* List1 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command1 = nullptr;

protected:
private:
    Module1& app_;
};

} // namespace kb
