#include "page_switcher.h"

#include "../core/module1.h"

namespace kb {

Form5::Form5(Module1& app) : TrackedDialog(nullptr), app_(app) { setObjectName(QStringLiteral("Form5")); }

} // namespace kb

namespace kb {
void Module1::ShowPageSwitcher() {}
} // namespace kb
