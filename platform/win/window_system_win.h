#pragma once

#include "platform/window_system.h"

namespace kb {

// Windows' own window manager, through user32: SetWindowPos for the layers, GetWindowRect,
// ShowWindow, and the caption drag the system runs itself.
class WinWindowSystem : public WindowSystem {
public:
    QRect windowRect(QWidget* window) override;
    bool setWindowPos(QWidget* window, Layer layer, const QRect& rect) override;
    void showNoActivate(QWidget* window) override;
    void startSystemMove(QWidget* window) override;
    void setIdentity(QWidget* window, const QString& role, bool skipTaskbar) override;
    void setBorderOnly(QWidget* window) override;
    bool ownedWindowsShareTheLayer() const override { return true; }
};

} // namespace kb
