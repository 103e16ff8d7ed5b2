#include "tip_window.h"

#include "../core/module1.h"

namespace kb {

frmTTP::frmTTP(Module1& app) : TrackedWidget(nullptr, Qt::Window), app_(app) {
    setObjectName(QStringLiteral("frmTTP"));
}

void Module1::ShowTip(const QString&, const QString&, const QString&) {}

} // namespace kb
