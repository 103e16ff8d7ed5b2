#include "app/module1.h"

#include "app/startup_window.h"
#include "bar/tip_text.h"
#include "bar/tip_window.h"
#include "dialogs/about_box.h"
#include "dialogs/page_switcher.h"
#include "dialogs/settings_dialog.h"
#include "platform/cursor.h"
#include "platform/file_facts.h"
#include "platform/window_system.h"

#include <QScrollBar>

namespace kb {

void Module1::ShowTip(const QString& name, const QString& path, const QString& comment) {
    if (name.isEmpty()) {
        if (frmTTP* open = existingTip()) open->close();
        return;
    }
    ShowTipAt(name, path, comment, platform_.cursor->position());
}

void Module1::ShowTipAt(const QString& name, const QString& path, const QString& comment,
                        const QPoint& pointer) {
    frmTTP* tipWindow = tip();
    tipWindow->fill(name, path, tipText(platform_.files->lastModified(path), comment),
                    platform_.files->extractIcon(path));
    // Just below and left of the pointer, wherever that puts it.
    tipWindow->move(pointer.x() - 3, pointer.y() + 1);
    platform_.windows->showNoActivate(tipWindow);
}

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

void Module1::ShowAboutModal() {
    form6()->exec();
}

void Module1::ShowPageSwitcher() {
    // The scroll bar holds pages 1 to 20 only: a hand-edited page outside them opens at the
    // nearest end, and only OK makes that the current page.
    Form5* switcher = form5();
    switcher->FSB1->setValue(CurPage);
    switcher->exec();
}

void Module1::RemoveTrayIcon() {
    if (Form2* startup = existingForm2()) startup->removeIcon();
}

void Module1::SetHotkeyInterval(int milliseconds) {
    // The start-up window lives for the whole run; without it no watcher runs at all.
    Form2* startup = existingForm2();
    if (startup) startup->setHotkeyInterval(milliseconds);
}

} // namespace kb
