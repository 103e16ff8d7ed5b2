/*
 * Fills a stamp from stat, which follows symbolic links, so a link is stamped as its target.
 */
#include "system/file_stamp.h"

#include <sys/stat.h>

namespace kb {

FileStamp fileStamp(const QByteArray& encodedPath) {
    struct stat st {};
    // Any failure, not just a missing file, gives the default stamp, so two failures compare
    // equal.
    if (::stat(encodedPath.constData(), &st) != 0) return {};
    FileStamp s;
    s.exists = true;
    s.device = static_cast<std::uint64_t>(st.st_dev);
    s.inode = static_cast<std::uint64_t>(st.st_ino);
    s.size = static_cast<std::uint64_t>(st.st_size);
    s.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    // The change time moves even when a writer sets the modification time back.
    s.changedNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    s.links = static_cast<std::uint64_t>(st.st_nlink);
    s.ownerWritable = (st.st_mode & S_IWUSR) != 0;
    return s;
}

} // namespace kb
