/*
 * Forwards folder picking to the platform's dialog service and returns its answer unchanged.
 */
#include "../core/module1.h"
#include "../core/platform/common_dialogs.h"

namespace kb {

QString Module1::PickFolder(QWidget* owner, const QString& title) {
    return platform_.dialogs->browseFolder(owner, title);
}

} // namespace kb
