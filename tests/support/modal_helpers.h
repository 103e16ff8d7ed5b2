#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

// Runs `act` on the modal window of type W as soon as one is open, so that a test can drive a
// dialog that the code under test shows with exec(). Gives up (and closes whatever is modal)
// after a few seconds, so that a dialog that never comes cannot hang the test.
template <typename W> void whenModal(std::function<void(W*)> act, int triesLeft = 200) {
    QTimer::singleShot(10, [act, triesLeft] {
        if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget())) {
            act(w);
            return;
        }
        if (triesLeft > 0) {
            whenModal<W>(act, triesLeft - 1);
            return;
        }
        qWarning("the expected modal window did not open");
        if (QWidget* other = QApplication::activeModalWidget()) other->close();
    });
}
