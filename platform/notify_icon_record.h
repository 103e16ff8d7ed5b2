#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace kb {

// The shell's notification-icon record in its 88-byte narrow layout, little-endian throughout:
// cbSize, hWnd, uID, uFlags, uCallbackMessage, hIcon (32 bits each), then a 64-byte tip in
// code page 932: the text, one NUL, blanks to the end.
struct NotifyIconRecord {
    static constexpr int kSize = 88;
    static constexpr int kTipBytes = 64;
    static constexpr std::uint32_t kMessage = 0x1; // NIF_MESSAGE
    static constexpr std::uint32_t kIcon = 0x2;    // NIF_ICON
    static constexpr std::uint32_t kTip = 0x4;     // NIF_TIP

    std::uint32_t cbSize = kSize;
    std::uint32_t hWnd = 0;
    std::uint32_t uID = 0;
    std::uint32_t uFlags = 0;
    std::uint32_t uCallbackMessage = 0;
    std::uint32_t hIcon = 0;
    QString tip;

    QByteArray encode() const;
    // Nothing unless the bytes are a whole record that says it is one.
    static std::optional<NotifyIconRecord> decode(const QByteArray& bytes);
};

} // namespace kb
