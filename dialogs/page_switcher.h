#pragma once

#include "base/store_schema.h"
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
    static constexpr int kPages = schema::kPages;
    explicit Form5(Module1& app);

    // Shows the scroll bar's page in the labels and, with the preview on, its 40 names.
    void Refresh();
    void Command2_Click(); // OK

    QScrollBar* FSB1 = nullptr;      // the page, 1 to 20
    QLabel* Label1 = nullptr;        // the page number
    QLabel* Label2 = nullptr;        // the title line over the list
    QListWidget* List1 = nullptr;    // the page's 40 button names
    QCheckBox* Check1 = nullptr;     // the preview on or off
    QPushButton* Command2 = nullptr; // OK
    QPushButton* Command1 = nullptr; // "キャンセル"

protected:
private:
    Module1& app_;
};

} // namespace kb
