#pragma once

#include "../core/lazy_window.h"

class QLineEdit;

namespace kb {

class Module1;

// The settings dialog: the button editor of the current page and the general options.
class Form3 : public TrackedDialog {
    Q_OBJECT
public:
    explicit Form3(Module1& app);

    // Loads the button whose number Text5 holds, on CurPage, and clears Changed.
    void Ctxt();
    // Saves the editor's four fields for the button whose number Text5 holds, on CurPage.
    void Sav();
    // 1 while the editor holds edits that have not been saved.
    int Changed = 0;
    // The button number box (read-only).
    QLineEdit* Text5 = nullptr;
    // The button selector's value, 1 to 40; setting a different value runs the button change.
    int upDown1Value() const;
    void setUpDown1Value(int value);

private:
    Module1& app_;
};

} // namespace kb
