#include "system/narrow_codepage.h"

#include <windows.h>

namespace kb {

// The system's ANSI code page (932 on a Japanese Windows), as the narrow Win32 calls use it.

QByteArray toNarrow(const QString& text) {
    if (text.isEmpty()) return {};
    const auto* in = reinterpret_cast<const wchar_t*>(text.utf16());
    const int length = int(text.size());
    // No best-fit mapping: a character the page lacks becomes '?' rather than a look-alike
    // (a path with a fullwidth backslash must not turn into one with a real one).
    const int size =
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, in, length, nullptr, 0, "?", nullptr);
    QByteArray out(size, Qt::Uninitialized);
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, in, length, out.data(), size, "?", nullptr);
    return out;
}

namespace {

// One run of bytes that decodes, or nothing.
bool decodeStrict(const char* bytes, int length, QString* out) {
    const int size = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes, length, nullptr, 0);
    if (size <= 0) return false;
    std::wstring buffer(size, L'\0');
    MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes, length, buffer.data(), size);
    out->append(QString::fromWCharArray(buffer.data(), size));
    return true;
}

} // namespace

QString fromNarrow(const QByteArray& bytes) {
    QString result;
    if (bytes.isEmpty() || decodeStrict(bytes.constData(), int(bytes.size()), &result))
        return result;
    // Somewhere a sequence does not decode: character by character, so that only that one
    // becomes U+FFFD.
    result.clear();
    for (qsizetype i = 0; i < bytes.size();) {
        const bool lead = IsDBCSLeadByte(static_cast<BYTE>(bytes[i])) && i + 1 < bytes.size();
        const int length = lead ? 2 : 1;
        if (!decodeStrict(bytes.constData() + i, length, &result))
            result.append(QChar::ReplacementCharacter);
        i += length;
    }
    return result;
}

} // namespace kb
