#pragma once

#include "platform/window_system.h"

#include <QObject>

namespace kb {

// Window stacking through the window manager's EWMH messages, so that the native window is
// never re-created; without X11 (offscreen tests, Wayland) plain Qt calls stand in.
class X11WindowSystem : public QObject, public WindowSystem {
public:
    QRect windowRect(QWidget* window) override;
    bool setWindowPos(QWidget* window, Layer layer, const QRect& rect) override;
    void showNoActivate(QWidget* window) override;
    void startSystemMove(QWidget* window) override;
    void setIdentity(QWidget* window, const QString& role, bool skipTaskbar) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace kb
