#include "colour_picker.h"

#include "../core/module1.h"

namespace kb {

Form4::Form4(Module1& app) : TrackedDialog(nullptr), app_(app) { setObjectName(QStringLiteral("Form4")); }

} // namespace kb
