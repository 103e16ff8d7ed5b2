#pragma once

#include <QByteArrayView>
#include <cstdint>

namespace kb {

// Little-endian fields of a byte array; the caller has checked that they lie inside it.
inline std::uint32_t le16(QByteArrayView d, qsizetype at) {
    return std::uint32_t(std::uint8_t(d[at])) | std::uint32_t(std::uint8_t(d[at + 1])) << 8;
}
inline std::uint32_t le32(QByteArrayView d, qsizetype at) {
    return le16(d, at) | le16(d, at + 2) << 16;
}

} // namespace kb
