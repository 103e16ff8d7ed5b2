#pragma once

#include <QString>

#include <windows.h>

namespace kb {

// Qt keeps its text in UTF-16, which is what the wide Win32 calls take.
inline const wchar_t* wide(const QString& text) {
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

inline QString fromWide(const wchar_t* text, qsizetype length = -1) {
    return QString::fromWCharArray(text, length);
}

// The last error of the calling thread as a sentence of the system's.
QString lastErrorText(DWORD code = GetLastError());

} // namespace kb
