/*
 * Turns a Win32 error code into the system's message, copied and trimmed before its buffer is
 * freed, or into "error" and the number when there is none.
 */
#include "system/win/wide_text_win.h"

namespace kb {

QString lastErrorText(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    QString text =
        length ? fromWide(buffer, length).trimmed() : QStringLiteral("error %1").arg(code);
    if (buffer) LocalFree(buffer);
    return text;
}

} // namespace kb
