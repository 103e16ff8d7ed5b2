#include "program_texts.h"

namespace kb {

QString copyrightLine() {
    return QStringLiteral("Copyright (C) Brindle. All rights reserved.");
}

} // namespace kb
