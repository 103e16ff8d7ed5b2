#include "platform/tray_icon_handles.h"

namespace kb {

quint32 TrayIconHandles::handle(const QIcon& icon) {
    for (qsizetype i = 0; i < icons_.size(); ++i)
        if (icons_.at(i).cacheKey() == icon.cacheKey()) return static_cast<quint32>(i + 1);
    icons_.append(icon);
    return static_cast<quint32>(icons_.size());
}

QIcon TrayIconHandles::icon(quint32 handle) const {
    if (handle == 0 || handle > static_cast<quint32>(icons_.size())) return {};
    return icons_.at(handle - 1);
}

} // namespace kb
