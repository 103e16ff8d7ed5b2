#pragma once

#include <QIcon>
#include <QList>

namespace kb {

// The numbers a tray hands out for icons, which a record's hIcon carries: the same icon always
// gets the same number, and 0 is never one.
class TrayIconHandles {
public:
    quint32 handle(const QIcon& icon);
    // The icon a number stands for; a null icon for a number never handed out.
    QIcon icon(quint32 handle) const;

private:
    QList<QIcon> icons_;
};

} // namespace kb
