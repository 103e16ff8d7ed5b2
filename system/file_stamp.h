#pragma once

#include <QByteArray>
#include <cstdint>

namespace kb {

// What a file looks like on disk, down to the nanosecond and the inode, so that comparing two
// stamps tells at the cost of one stat whether anybody wrote or replaced the file in between.
// The settings store reads at the hotkey's rate and must notice other processes' writes.
struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modifiedNs = 0, changedNs = 0;
    // Names the file has (hard links), and whether its owner may write it.
    std::uint64_t links = 1;
    bool ownerWritable = true;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the file at a path in the file system's own encoding (QFile::encodeName).
FileStamp fileStamp(const QByteArray& encodedPath);

} // namespace kb
