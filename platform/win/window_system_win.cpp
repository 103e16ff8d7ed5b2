#include "platform/win/window_system_win.h"

#include "platform/win/native_window_win.h"
#include "system/win/wide_text_win.h"

#include <QEvent>
#include <QWidget>

namespace kb {

namespace {

// A tool window has no taskbar button. A window with a caption keeps its full-size one: those
// are dialogs owned by another window, which gives them no button anyway.
void keepOffTheTaskbar(QWidget* window) {
    HWND h = nativeWindow(window);
    if ((GetWindowLongPtrW(h, GWL_STYLE) & WS_CAPTION) == WS_CAPTION) return;
    const LONG_PTR style = GetWindowLongPtrW(h, GWL_EXSTYLE);
    SetWindowLongPtrW(h, GWL_EXSTYLE, (style | WS_EX_TOOLWINDOW) & ~WS_EX_APPWINDOW);
}

// The taskbar looks at the style when the window first shows, which comes after its creation.
class ToolWindowOnCreation : public QObject {
public:
    explicit ToolWindowOnCreation(QWidget* window) : QObject(window) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::WinIdChange && window->internalWinId()) {
            window->removeEventFilter(this);
            keepOffTheTaskbar(window);
            deleteLater();
        }
        return false;
    }
};

} // namespace

QRect WinWindowSystem::windowRect(QWidget* window) {
    RECT r{};
    if (!GetWindowRect(nativeWindow(window), &r)) return window->frameGeometry();
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

bool WinWindowSystem::setWindowPos(QWidget* window, Layer layer, const QRect& rect) {
    // Qt has to know the window is shown, or it would not paint it and would hide it again at
    // its next change; the system call then does the rest, the activation included.
    if (!window->isVisible()) window->show();
    HWND insertAfter = layer == Layer::TopMost ? HWND_TOPMOST : HWND_NOTOPMOST;
    const bool ok = SetWindowPos(nativeWindow(window), insertAfter, rect.left(), rect.top(),
                                 rect.width(), rect.height(), SWP_SHOWWINDOW);
    // The window manager's activation rules keep a background program from taking the
    // foreground with SetWindowPos alone; a hotkey held down counts as the user's own input.
    SetForegroundWindow(nativeWindow(window));
    return ok;
}

void WinWindowSystem::showNoActivate(QWidget* window) {
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->show();
    ShowWindow(nativeWindow(window), SW_SHOWNOACTIVATE);
}

void WinWindowSystem::startSystemMove(QWidget* window) {
    // The caption drag: the system moves the window with the pointer until the button is up.
    HWND h = nativeWindow(window);
    ReleaseCapture();
    SendMessageW(h, WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

void WinWindowSystem::setIdentity(QWidget* window, const QString& role, bool skipTaskbar) {
    window->setWindowRole(role);
    if (!skipTaskbar) return;
    // Made now, the native window of a window that shows later (the bar, behind the splash)
    // would cost its creation at start-up; its style goes on when it is made, before it shows.
    if (window->testAttribute(Qt::WA_WState_Created))
        keepOffTheTaskbar(window);
    else
        window->installEventFilter(new ToolWindowOnCreation(window));
}

void WinWindowSystem::setBorderOnly(QWidget* window) {
    // A dialog frame without the border bit is a fixed frame with no caption.
    HWND h = nativeWindow(window);
    const LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
    SetWindowLongPtrW(h, GWL_STYLE, (style & ~(WS_CAPTION | WS_THICKFRAME)) | WS_DLGFRAME);
    SetWindowPos(h, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace kb
