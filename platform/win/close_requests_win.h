#pragma once

#include "platform/close_requests.h"

#include <QAbstractNativeEventFilter>
#include <QObject>

namespace kb {

// Close requests on Windows: the session ending (WM_ENDSESSION after a WM_QUERYENDSESSION
// that the program agrees to), and the Quit that Qt makes of it or of a console's Ctrl+C. The
// handler runs before the message is answered: once it is, the system may end the process.
class WinCloseRequests : public QObject, public QAbstractNativeEventFilter, public CloseRequests {
public:
    WinCloseRequests();
    ~WinCloseRequests() override;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ending_ = false;
};

} // namespace kb
