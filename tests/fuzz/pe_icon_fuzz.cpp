// Feeds arbitrary bytes to the icon readers as a program file and as an icon file: neither may
// read outside the bytes, loop without end or take more than its budget.
#include "formats/byte_source.h"
#include "formats/icon_readers.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        kb::BufferSource source(bytes, 4 << 20);
        kb::readPeIcon(source);
    }
    {
        kb::BufferSource source(bytes, 4 << 20);
        kb::readIcoFile(source);
    }
    return 0;
}
