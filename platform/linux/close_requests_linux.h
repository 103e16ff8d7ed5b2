#pragma once

#include "platform/close_requests.h"

#include <QObject>

class QSocketNotifier;

namespace kb {

// Close requests on a POSIX desktop: SIGTERM, SIGHUP and SIGINT through a self-pipe (the signal
// handler only writes one byte; the work is done from the event loop), and the session
// manager's request to quit, which Qt turns into a Quit event to the application.
class DesktopCloseRequests : public QObject, public CloseRequests {
public:
    DesktopCloseRequests();
    ~DesktopCloseRequests() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void signalled();

    QSocketNotifier* notifier_ = nullptr;
};

} // namespace kb
