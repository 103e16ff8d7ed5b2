#include "formats/byte_source.h"
#include "formats/icon_image.h"
#include "formats/icon_readers.h"
#include "formats/little_endian.h"

#include <optional>
#include <vector>

namespace kb {

namespace {

constexpr std::uint32_t kRtIcon = 3;
constexpr std::uint32_t kRtGroupIcon = 14;
constexpr qint64 kMaxImageBytes = 1 << 20;
// More entries than any real resource directory holds; a larger count is a broken table.
constexpr int kMaxDirectoryEntries = 4096;
constexpr int kMaxSections = 96;

struct Section {
    std::uint32_t address, rawSize, rawOffset;
};

// The parts of the file's headers the resource table is found by.
class PeImage {
public:
    explicit PeImage(ByteSource& source) : source_(source) {}

    bool open() {
        QByteArray dos = source_.read(0, 64);
        if (dos.size() != 64 || !dos.startsWith("MZ")) return false;
        const qint64 pe = le32(dos, 0x3C);
        QByteArray coff = source_.read(pe, 24);
        if (coff.size() != 24 || !coff.startsWith(QByteArrayView("PE\0\0", 4))) return false;
        const int sections = int(le16(coff, 6));
        const qint64 optionalSize = le16(coff, 20);
        if (sections == 0 || sections > kMaxSections || optionalSize < 2) return false;
        QByteArray opt = source_.read(pe + 24, optionalSize);
        if (opt.isEmpty()) return false;
        const std::uint32_t magic = le16(opt, 0);
        qsizetype countAt;
        if (magic == 0x10B)
            countAt = 92; // 32-bit optional header
        else if (magic == 0x20B)
            countAt = 108; // 64-bit optional header
        else
            return false;
        const qsizetype resourceEntry = countAt + 4 + 2 * 8; // data directory 2
        if (opt.size() < resourceEntry + 8 || le32(opt, countAt) < 3) return false;
        resourceRva_ = le32(opt, resourceEntry);
        if (resourceRva_ == 0 || le32(opt, resourceEntry + 4) == 0) return false;
        QByteArray table = source_.read(pe + 24 + optionalSize, qint64(sections) * 40);
        if (table.isEmpty()) return false;
        for (int i = 0; i < sections; ++i)
            sections_.push_back(
                {le32(table, i * 40 + 12), le32(table, i * 40 + 16), le32(table, i * 40 + 20)});
        return true;
    }

    // `length` bytes at a relative virtual address, when the file holds them all.
    QByteArray readRva(std::uint64_t rva, qint64 length) {
        for (const Section& s : sections_) {
            if (rva < s.address) continue;
            const std::uint64_t into = rva - s.address;
            if (into + std::uint64_t(length) > s.rawSize) continue;
            return source_.read(qint64(s.rawOffset + into), length);
        }
        return {};
    }

    // Resource directory entries: (id or name flag, offset) at a directory's offset in the
    // resource table. Named entries come first, as the table stores them.
    struct Entry {
        std::uint32_t name, target;
    };
    std::optional<std::vector<Entry>> directory(std::uint32_t offset) {
        QByteArray head = readRva(std::uint64_t(resourceRva_) + offset, 16);
        if (head.isEmpty()) return std::nullopt;
        const int count = int(le16(head, 12) + le16(head, 14));
        if (count == 0 || count > kMaxDirectoryEntries) return std::nullopt;
        QByteArray raw = readRva(std::uint64_t(resourceRva_) + offset + 16, qint64(count) * 8);
        if (raw.isEmpty()) return std::nullopt;
        std::vector<Entry> entries;
        for (int i = 0; i < count; ++i)
            entries.push_back({le32(raw, i * 8), le32(raw, i * 8 + 4)});
        return entries;
    }

    // The data of the first language of a resource whose type entry is given.
    QByteArray resource(std::uint32_t type, std::optional<std::uint32_t> id) {
        auto types = directory(0);
        if (!types) return {};
        for (const Entry& t : *types) {
            if (t.name != type || !(t.target & 0x80000000u)) continue;
            auto names = directory(t.target & 0x7FFFFFFFu);
            if (!names) return {};
            for (const Entry& n : *names) {
                if (id && n.name != *id) continue;
                if (!(n.target & 0x80000000u)) return {};
                auto languages = directory(n.target & 0x7FFFFFFFu);
                if (!languages) return {};
                for (const Entry& l : *languages) {
                    if (l.target & 0x80000000u) continue; // a fourth level: no data entry
                    QByteArray data = readRva(std::uint64_t(resourceRva_) + l.target, 16);
                    if (data.isEmpty()) return {};
                    const qint64 size = le32(data, 4);
                    if (size > kMaxImageBytes) return {};
                    return readRva(le32(data, 0), size);
                }
                return {};
            }
            return {};
        }
        return {};
    }

private:
    ByteSource& source_;
    std::uint32_t resourceRva_ = 0;
    std::vector<Section> sections_;
};

} // namespace

QImage readPeIcon(ByteSource& source) {
    PeImage image(source);
    if (!image.open()) return {};
    // The group directory: a header of 6 bytes, then 14 bytes an image.
    QByteArray group = image.resource(kRtGroupIcon, std::nullopt);
    if (group.size() < 6 || le16(group, 2) != 1) return {};
    const int count = int(le16(group, 4));
    if (count == 0 || group.size() < 6 + qsizetype(count) * 14) return {};
    std::vector<IconEntry> entries;
    for (int i = 0; i < count; ++i) {
        const qsizetype at = 6 + qsizetype(i) * 14;
        entries.push_back(
            {std::uint8_t(group[at]), std::uint8_t(group[at + 1]), int(le16(group, at + 6))});
    }
    const int chosen = chooseIconEntry(entries);
    const std::uint32_t id = le16(group, 6 + qsizetype(chosen) * 14 + 12);
    return toLargeIcon(decodeIconImage(image.resource(kRtIcon, id)));
}

} // namespace kb
