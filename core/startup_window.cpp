/*
 * Creates both timers as children of the window, unconnected and not yet started.
 */
#include "startup_window.h"

#include "module1.h"

#include <QTimer>

namespace kb {

Form2::Form2(Module1& app) : TrackedWidget(nullptr, Qt::Window), app_(app) {
    setObjectName(QStringLiteral("Form2"));
    Timer1 = new QTimer(this);
    Timer2 = new QTimer(this);
}

} // namespace kb
