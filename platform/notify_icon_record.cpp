/*
 * Converts a notification-icon record to and from its fixed 88 bytes. encode() writes six 32-bit
 * numbers at offsets 0 to 20 and the tip at 24, and decode() reads the same offsets back. put32()
 * and get32() check no bounds, so the array must have its full size before they are called.
 */
#include "platform/notify_icon_record.h"

#include "system/narrow_codepage.h"

#include <QtEndian>

namespace kb {

namespace {

void put32(QByteArray& out, int at, std::uint32_t value) {
    qToLittleEndian(value, out.data() + at);
}

std::uint32_t get32(const QByteArray& in, int at) {
    return qFromLittleEndian<std::uint32_t>(in.constData() + at);
}

// The longest prefix of `narrow` that fits `room` bytes without splitting a double-byte
// character.
QByteArray fitNarrow(const QByteArray& narrow, int room) {
    // Steps by whole characters: with 63 bytes of room and 62 taken, a double-byte character would
    // end at 64, so the text stops at 62.
    int end = 0;
    while (end < narrow.size()) {
        int step = isLeadByte(static_cast<unsigned char>(narrow[end])) ? 2 : 1;
        if (end + step > room) break;
        end += step;
    }
    return narrow.left(end);
}

} // namespace

QByteArray NotifyIconRecord::encode() const {
    QByteArray out(kSize, '\0');
    put32(out, 0, cbSize);
    put32(out, 4, hWnd);
    put32(out, 8, uID);
    put32(out, 12, uFlags);
    put32(out, 16, uCallbackMessage);
    put32(out, 20, hIcon);
    // The tip keeps room for its NUL; every byte after the NUL is a blank.
    QByteArray text = fitNarrow(toNarrow(tip), kTipBytes - 1);
    QByteArray field = text + '\0';
    field.append(kTipBytes - field.size(), ' ');
    out.replace(24, kTipBytes, field);
    return out;
}

std::optional<NotifyIconRecord> NotifyIconRecord::decode(const QByteArray& bytes) {
    // The length is tested first because get32() needs four bytes to read.
    if (bytes.size() != kSize || get32(bytes, 0) != kSize) return std::nullopt;
    NotifyIconRecord r;
    r.cbSize = kSize;
    r.hWnd = get32(bytes, 4);
    r.uID = get32(bytes, 8);
    r.uFlags = get32(bytes, 12);
    r.uCallbackMessage = get32(bytes, 16);
    r.hIcon = get32(bytes, 20);
    QByteArray field = bytes.mid(24, kTipBytes);
    qsizetype nul = field.indexOf('\0');
    // A field without a NUL is taken whole, all 64 bytes.
    r.tip = fromNarrow(nul < 0 ? field : field.left(nul));
    return r;
}

} // namespace kb
