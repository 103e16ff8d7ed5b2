#include "about_box.h"

#include "../core/module1.h"

namespace kb {

Form6::Form6(Module1& app) : TrackedDialog(nullptr), app_(app) {
    setObjectName(QStringLiteral("Form6"));
}

} // namespace kb

namespace kb {
void Module1::ShowAboutModal() {}
} // namespace kb
