#pragma once

#include "platform/tray.h"

#include <QHash>
#include <QList>
#include <map>

#include <windows.h>

#include <shellapi.h>

namespace kb {

// The notification-area icon through Shell_NotifyIconW itself. The icons belong to a hidden
// window of this object's, which the shell reports their mouse events to as each record's
// callback message (lParam's low word is the event's message number, the notifications being
// the default unversioned ones); those go on to the receiver of the record's own hWnd.
class WinTray : public Tray {
public:
    WinTray();
    ~WinTray() override;
    WinTray(const WinTray&) = delete;
    WinTray& operator=(const WinTray&) = delete;

    bool notifyIcon(unsigned message, const QByteArray& record) override;
    void setReceiver(quint32 hwnd, Notify receiver) override;
    quint32 iconHandle(const QIcon& icon) override;
    // The owner pops its own menu on the right press: nothing to hand to the shell.
    void setIconMenu(quint32, quint32, QMenu*) override {}

    // The window the shell reports to; for tests, which speak as the shell.
    HWND window() const { return window_; }

private:
    struct Entry {
        quint32 owner = 0;
        quint32 id = 0;
        NOTIFYICONDATAW data{};
    };
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM w, LPARAM l);
    void notified(UINT shellId, int code);
    void addAgain();

    HWND window_ = nullptr;
    UINT taskbarCreated_ = 0;
    UINT nextShellId_ = 1;
    std::map<UINT, Entry> icons_; // by the id the shell knows the icon by
    QHash<quint32, Notify> receivers_;
    QList<QPair<qint64, HICON>> iconHandles_; // by the QIcon's cache key
};

} // namespace kb
