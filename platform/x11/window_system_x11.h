#pragma once

#include "platform/window_system.h"

#include <QAbstractNativeEventFilter>
#include <QObject>

namespace kb {

// Window stacking through the window manager's EWMH messages, so that the native window is
// never re-created; without X11 (offscreen tests, Wayland) plain Qt calls stand in.
class X11WindowSystem : public QObject, public QAbstractNativeEventFilter, public WindowSystem {
public:
    X11WindowSystem();
    ~X11WindowSystem() override;
    QRect windowRect(QWidget* window) override;
    bool setWindowPos(QWidget* window, Layer layer, const QRect& rect) override;
    void showNoActivate(QWidget* window) override;
    void startSystemMove(QWidget* window) override;
    void setIdentity(QWidget* window, const QString& role, bool skipTaskbar) override;
    void setBorderOnly(QWidget* window) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Sees the window manager map a window: from then on it hears state messages about it.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;
};

} // namespace kb
