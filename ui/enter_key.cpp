/*
 * Turns Enter into a click, trying the window's focus widget first and then searching its child
 * buttons for a visible default one.
 */
#include "ui/enter_key.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace kb {

namespace {

bool isEnter(const QKeyEvent* event) {
    const int key = event->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    // The keypad's Enter carries KeypadModifier, so that flag is masked out; Shift, Ctrl or Alt
    // still rules the key out.
    return (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

bool pressButtonForEnter(QWidget* window, QKeyEvent* event) {
    if (!window || !isEnter(event)) return false;
    auto* focused = qobject_cast<QPushButton*>(window->focusWidget());
    if (focused && focused->window() == window && focused->isVisible() && focused->isEnabled()) {
        event->accept();
        focused->click();
        return true;
    }
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        // findChildren also reaches into child windows, whose buttons answer to their own window.
        if (b->window() != window || !b->isDefault() || !b->isVisible()) continue;
        event->accept();
        if (b->isEnabled()) b->click();
        return true;
    }
    return false;
}

} // namespace kb
