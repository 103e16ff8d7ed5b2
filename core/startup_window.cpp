#include "startup_window.h"

#include "module1.h"

namespace kb {

Form2::Form2(Module1& app) : TrackedWidget(nullptr, Qt::Window), app_(app) {
    setObjectName(QStringLiteral("Form2"));
}

} // namespace kb
