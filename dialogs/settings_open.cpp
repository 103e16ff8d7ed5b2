#include "settings_dialog.h"

#include "../core/module1.h"

namespace kb {

void Module1::ShowSettingsModal() {
    // Opened from a tip without modality, the dialog cannot also be shown modally; a second
    // one would edit the same buttons behind the first one's back. Bring the open one forward.
    if (Form3* open = existingForm3(); open && open->isVisible()) {
        SetTopMost(open, 0);
        open->activateWindow();
        return;
    }
    form3()->exec();
}

} // namespace kb
