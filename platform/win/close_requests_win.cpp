#include "platform/win/close_requests_win.h"

#include <QCoreApplication>
#include <QEvent>

#include <windows.h>

namespace kb {

WinCloseRequests::WinCloseRequests() {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->installEventFilter(this);
        app->installNativeEventFilter(this);
    }
}

WinCloseRequests::~WinCloseRequests() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

bool WinCloseRequests::nativeEventFilter(const QByteArray& type, void* message, qintptr* result) {
    if (type != "windows_generic_MSG") return false;
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->message == WM_QUERYENDSESSION) {
        // Nothing to save: the session may end.
        *result = TRUE;
        return true;
    }
    if (msg->message == WM_ENDSESSION && msg->wParam) {
        // Every top-level window hears it; the first one ends the program.
        if (!ending_) {
            ending_ = true;
            request();
        }
        *result = 0;
        return true;
    }
    return false;
}

bool WinCloseRequests::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
        request();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kb
