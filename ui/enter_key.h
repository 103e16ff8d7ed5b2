#pragma once

class QKeyEvent;
class QWidget;

namespace kb {

// Enter, as every window of the program answers it (the platform's rule): the push button that
// has the keyboard is pressed; with the keyboard anywhere else in the window, the window's
// default button, when it has one. True when the key was taken, a button pressed or not (a
// disabled default button swallows it). Called for keys no control of the window took.
bool pressButtonForEnter(QWidget* window, QKeyEvent* event);

} // namespace kb
