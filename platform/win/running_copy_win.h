#pragma once

#include "platform/running_copy.h"

#include <QString>

#include <windows.h>

namespace kb {

// One running copy per user session: the first copy holds a named mutex and a message-only
// window of a class of its own; a later start finds the mutex taken, lets that copy take the
// foreground, and sends its window the request to bring the bar to the front.
class WinRunningCopy : public RunningCopy {
public:
    // `name` tells copies apart: the program's own, or a test's.
    explicit WinRunningCopy(const QString& name = QStringLiteral("Kestrelbar"));
    ~WinRunningCopy() override;
    Claim claim() override;
    void setBringToFrontHandler(Handler handler) override;

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM w, LPARAM l);
    bool makeWindow();

    QString mutexName_, className_;
    HANDLE mutex_ = nullptr;
    HWND window_ = nullptr;
    Handler handler_;
};

} // namespace kb
