#pragma once

#include "platform/running_copy.h"

#include <QObject>
#include <QString>

namespace kb {

// The running copy on the session bus: the first copy owns a well-known name for its user and
// display and answers BringToFront on it; a later start finds the name taken and calls that.
class DBusRunningCopy : public QObject, public RunningCopy {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kestrelbar.Kestrelbar")
public:
    DBusRunningCopy();
    ~DBusRunningCopy() override;
    Claim claim() override;
    void setBringToFrontHandler(Handler handler) override;

    // The bus name and the object path the first copy answers on.
    static QString serviceName();
    static constexpr const char* kObjectPath = "/org/kestrelbar/Kestrelbar";

public slots:
    Q_SCRIPTABLE void BringToFront();

private:
    Handler handler_;
    bool registered_ = false;
};

} // namespace kb
