// The bar driven from the keyboard: Left and Right walk the controls, Enter or Space does what
// a click does, the menu key or Shift+F10 opens the focused button's tip with its access keys
// working from the bar, and Escape hands the keyboard back.
#include "app/module1.h"
#include "bar/launcher_bar.h"
#include "bar/tip_window.h"
#include "base/button_record.h"
#include "platform/focus_owner.h"
#include "ui/colour_button.h"
#include "ui/picture_box.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPushButton>

namespace kb {

namespace {

bool plain(const QKeyEvent* event) {
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    return mods == Qt::NoModifier;
}

} // namespace

QList<QWidget*> Form1::keyboardOrder() const {
    QList<QWidget*> order;
    order.reserve(kButtons + 3);
    order << Picture2;
    for (ColourButton* b : Mainbtn)
        order << b;
    order << Pgchbtn << Picture1;
    return order;
}

void Form1::rememberFocusOwner() {
    FocusOwner* focus = app_.platform().focus;
    if (!focus) return;
    const FocusOwner::Handle active = focus->activeWindow();
    // While the bar itself is active (the hotkey held down, Show chosen twice) the window to go
    // back to stays the one from before.
    if (active == 0 || (testAttribute(Qt::WA_WState_Created) && active == winId())) return;
    focusOwner_ = active;
}

void Form1::takeKeyboard() {
    setFocusMarks(false);
    Mainbtn[0]->setFocus(Qt::ActiveWindowFocusReason);
}

void Form1::setFocusMarks(bool on) {
    focusMarks_ = on;
    for (ColourButton* b : Mainbtn)
        b->setFocusMarkShown(on);
    Pgchbtn->setFocusMarkShown(on);
    Picture1->setFocusMarkShown(on);
    Picture2->setFocusMarkShown(on);
}

void Form1::closeKeyboardTip() {
    if (!keyboardTipOpen()) return;
    keyboardTip_ = false;
    app_.ShowTip({}, {}, {});
    TipShown = 0;
}

QPushButton* Form1::tipAccessButton(int key) const {
    const frmTTP* tip = app_.existingTip();
    if (!tip) return nullptr;
    switch (key) {
    case Qt::Key_R:
        return tip->Command3;
    case Qt::Key_H:
        return tip->Command2;
    case Qt::Key_C:
        return tip->Command1;
    default:
        return nullptr;
    }
}

bool Form1::keyboardTipOpen() const {
    const frmTTP* tip = app_.existingTip();
    return keyboardTip_ && tip && tip->isVisible() && !tip->isClosing();
}

void Form1::activateControl(QWidget* control) {
    if (control == Pgchbtn || control == Picture1) {
        if (control == Pgchbtn)
            Pgchbtn_Click();
        else
            Picture1_Click();
        // The dialog had no owner, so where the keyboard goes when it closes is the window
        // manager's choice (xfwm4 picks another program); bring it back to the bar it came from.
        // Only the keyboard comes back: the layer stays as it is, since unticking "always on
        // top" in the dialog leaves the bar on top until it is next brought to the front.
        if (isVisible() && !isActiveWindow()) {
            raise();
            if (FocusOwner* focus = app_.platform().focus)
                focus->activate(winId());
            else
                activateWindow();
        }
        return;
    }
    if (control == Picture2) return Picture2_Click();
    for (int i = 0; i < kButtons; ++i)
        if (control == Mainbtn[i]) return Mainbtn_Click(i);
}

void Form1::showKeyboardTip(int index) {
    const QString section = app_.CurPageSection();
    const ButtonRecord r = readButtonRecord(app_.store(), section, QString::number(index + 1));
    // Like hovering: a button without a name has no tip.
    if (r.name.isEmpty()) return;
    ColourButton* b = Mainbtn[index];
    app_.TipIndex = static_cast<std::int16_t>(index);
    // Where the pointer would stand for the tip to open just below the button.
    app_.ShowTipAt(r.name, r.path, r.comment, b->mapToGlobal(QPoint(3, b->height())));
    TipShown = 1;
    keyboardTip_ = true;
    // A window manager that activates every new window would take the keyboard away with the
    // tip: see eventFilter, which hands it straight back.
    if (frmTTP* tip = app_.existingTip()) tip->installEventFilter(this);
}

bool Form1::controlKey(QWidget* control, QKeyEvent* event) {
    const int key = event->key();
    const bool shiftOnly = (event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
    const bool altOnly = (event->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
    setFocusMarks(true);
    if (searchKey(control, event)) return true;

    // The tip opened from the keyboard takes no focus of its own (a tip never does): its access
    // keys, Enter and Escape are read here while it is open.
    if (keyboardTipOpen() && (plain(event) || altOnly)) {
        frmTTP* tip = app_.existingTip();
        QPushButton* pressed = tipAccessButton(key);
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            pressed = tip->Command3;
        else if (key == Qt::Key_Escape)
            pressed = tip->Command1;
        if (pressed) {
            keyboardTip_ = false;
            pressed->click();
            return true;
        }
    }

    const QList<QWidget*> order = keyboardOrder();
    const int at = static_cast<int>(order.indexOf(control));
    if (at < 0) return false;
    if (plain(event) && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        // The keyboard's tip belongs to the button it was opened on.
        closeKeyboardTip();
        const int step = key == Qt::Key_Right ? 1 : -1;
        const int n = static_cast<int>(order.size());
        order[(at + step + n) % n]->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (plain(event) && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        activateControl(control);
        return true;
    }
    if ((plain(event) && key == Qt::Key_Menu) || (shiftOnly && key == Qt::Key_F10)) {
        const int index = at - 1; // the menu button comes first
        if (index >= 0 && index < kButtons) {
            showKeyboardTip(index);
            tipFromSearch_ = false;
            inputMethodMayChange();
        }
        return true;
    }
    if (plain(event) && key == Qt::Key_Escape) {
        setFocusMarks(false);
        if (FocusOwner* focus = app_.platform().focus; focus && focusOwner_) {
            focus->activate(focusOwner_);
            focusOwner_ = 0;
        }
        return true;
    }
    return false;
}

} // namespace kb
