#pragma once

#include <QWidget>

#include <windows.h>

namespace kb {

// The native window of a widget's top-level window, made if it does not exist yet; null for
// no widget.
inline HWND nativeWindow(QWidget* widget) {
    return widget ? reinterpret_cast<HWND>(widget->window()->winId()) : nullptr;
}

} // namespace kb
