#pragma once

#include <QRect>
#include <QString>

class QWidget;

namespace kb {

// The window manager's side of a top-level window. Callers rely on:
// - windowRect: the window's frame rectangle in screen pixels (left, top, right, bottom as a
//   QRect), also for a hidden window.
// - setWindowPos: put the window at the top of the always-on-top layer (TopMost) or of the
//   ordinary layer (NoTopMost), keep it at `rect`, show it if hidden and activate it. The
//   native window must survive: no re-creation, so its id stays the same.
// - showNoActivate: make the window visible without moving the keyboard focus, whichever
//   window has it (the program's own included); a later click in the window may activate it.
// - startSystemMove: hand a left-button drag to the window manager, which moves the window with
//   the pointer until the button is released.
// - setIdentity: the class and role that window-manager rules and tests find the window by, and
//   whether it stays off the taskbar (and out of pagers and task switchers). Called once before
//   the window is first shown. A window whose title is empty is shown with no name at all.
// - setBorderOnly: the window manager frames the window with a fixed border and no title bar
//   (a splash). Called once, before the window is first shown.
class WindowSystem {
public:
    enum class Layer { TopMost, NoTopMost };

    virtual ~WindowSystem() = default;
    virtual QRect windowRect(QWidget* window) = 0;
    virtual bool setWindowPos(QWidget* window, Layer layer, const QRect& rect) = 0;
    virtual void showNoActivate(QWidget* window) = 0;
    virtual void startSystemMove(QWidget* window) = 0;
    virtual void setIdentity(QWidget* window, const QString& role, bool skipTaskbar) = 0;
    virtual void setBorderOnly(QWidget* window) = 0;
    // Whether a window owned by another is lifted into the owner's always-on-top layer with
    // it (Windows: a window owned by a topmost window is topmost). A window that must never be
    // always on top then has no owner here.
    virtual bool ownedWindowsShareTheLayer() const { return false; }
};

} // namespace kb
