#include "settings_dialog.h"

#include "../core/module1.h"

namespace kb {

Form3::Form3(Module1& app) : TrackedDialog(nullptr), app_(app) { setObjectName(QStringLiteral("Form3")); }

} // namespace kb

namespace kb {
void Module1::ShowSettingsModal() {}
QString Module1::PickFolder(QWidget*, const QString&) { return {}; }
} // namespace kb
