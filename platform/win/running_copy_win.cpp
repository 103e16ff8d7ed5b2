#include "platform/win/running_copy_win.h"

#include "system/win/wide_text_win.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

namespace kb {

namespace {

constexpr UINT kBringToFront = WM_APP + 1;
constexpr UINT kAnswerMilliseconds = 3000;

} // namespace

WinRunningCopy::WinRunningCopy(const QString& name)
    // "Local\" is the user's session: another user logged on at the same time runs a bar of
    // their own.
    : mutexName_(QStringLiteral("Local\\%1.RunningCopy").arg(name)),
      className_(QStringLiteral("%1.RunningCopy").arg(name)) {}

WinRunningCopy::~WinRunningCopy() {
    if (window_) DestroyWindow(window_);
    if (mutex_) CloseHandle(mutex_);
    UnregisterClassW(wide(className_), GetModuleHandleW(nullptr));
}

bool WinRunningCopy::makeWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = windowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = wide(className_);
    RegisterClassW(&wc);
    window_ = CreateWindowExW(0, wide(className_), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              wc.hInstance, nullptr);
    if (window_) SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return window_ != nullptr;
}

RunningCopy::Claim WinRunningCopy::claim() {
    mutex_ = CreateMutexW(nullptr, FALSE, wide(mutexName_));
    if (!mutex_) return Claim::First; // no way to tell: run
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
        // The window after the mutex: a start racing this one waits for it below.
        makeWindow();
        return Claim::First;
    }
    CloseHandle(mutex_);
    mutex_ = nullptr;
    // The first copy may be between its mutex and its window: it gets a moment.
    QElapsedTimer waited;
    waited.start();
    HWND first = nullptr;
    while (!(first = FindWindowExW(HWND_MESSAGE, nullptr, wide(className_), nullptr)) &&
           waited.elapsed() < kAnswerMilliseconds)
        QThread::msleep(20);
    if (!first) return Claim::NoAnswer;
    DWORD process = 0;
    GetWindowThreadProcessId(first, &process);
    // This start is the user's: the first copy may bring its bar to the foreground.
    AllowSetForegroundWindow(process);
    DWORD_PTR answer = 0;
    const bool answered = SendMessageTimeoutW(first, kBringToFront, 0, 0, SMTO_ABORTIFHUNG,
                                              kAnswerMilliseconds, &answer) != 0;
    return answered && answer == 1 ? Claim::HandedOver : Claim::NoAnswer;
}

void WinRunningCopy::setBringToFrontHandler(Handler handler) {
    handler_ = std::move(handler);
}

LRESULT CALLBACK WinRunningCopy::windowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message != kBringToFront) return DefWindowProcW(window, message, w, l);
    auto* self = reinterpret_cast<WinRunningCopy*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return 0;
    // Answered at once; the bar comes forward from the event loop right after.
    QTimer::singleShot(0, [self] {
        Handler handler = self->handler_; // the handler may replace itself
        if (handler) handler();
    });
    return 1;
}

} // namespace kb
