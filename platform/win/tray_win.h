#pragma once

#include "platform/tray.h"
#include "platform/tray_icon_handles.h"

#include <map>

namespace kb {

// The notification-area icon through Shell_NotifyIconW itself: the icon goes to the shell in
// one add, with its picture, its tip and its callback, and shows at once. A hidden window of
// this source receives the icon's notifications and hands each to the receiver of the
// record's owner as the mouse message it stands for.
class WinTray : public Tray {
public:
    WinTray();
    ~WinTray() override;
    WinTray(const WinTray&) = delete;
    WinTray& operator=(const WinTray&) = delete;
    bool notifyIcon(unsigned message, const QByteArray& record) override;
    void setReceiver(quint32 hwnd, Notify receiver) override;
    quint32 iconHandle(const QIcon& icon) override;
    void setIconMenu(quint32, quint32, QMenu*) override {}

    // A notification of the shell's on the icon it knows as `shellId`: passed on as the mouse
    // message it stands for, or not at all.
    void notification(unsigned shellId, unsigned event);

private:
    struct Entry {
        quint32 owner = 0;
        unsigned shellId = 0; // the icon's id towards the shell, one per (owner, id)
        bool reports = false;
        void* icon = nullptr; // the HICON the shell shows
    };
    bool ensureWindow();
    void remove(Entry& entry);

    std::map<std::pair<quint32, quint32>, Entry> icons_;
    std::map<quint32, Notify> receivers_;
    TrayIconHandles iconHandles_;
    unsigned nextShellId_ = 1;
    void* window_ = nullptr;
};

} // namespace kb
