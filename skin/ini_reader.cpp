/*
 * Answers every profile lookup with a null string, whatever its arguments.
 */
#include "../core/module1.h"

namespace kb {

QString Module1::GetProfileText(const QString&, const QString&, const QString&) { return {}; }

} // namespace kb
