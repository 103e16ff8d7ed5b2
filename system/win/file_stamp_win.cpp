#include "system/file_stamp.h"

#include "system/win/wide_text_win.h"

#include <QFile>

namespace kb {

namespace {

std::int64_t nanoseconds(const FILETIME& t) {
    const std::uint64_t ticks = (std::uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    return static_cast<std::int64_t>(ticks) * 100; // 100 ns ticks
}

} // namespace

FileStamp fileStamp(const QByteArray& encodedPath) {
    const QString path = QFile::decodeName(encodedPath);
    // Attributes only: no sharing conflict with a writer, and a folder opens too.
    HANDLE h = CreateFileW(wide(path), FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return {};
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_BASIC_INFO basic{};
    const bool ok = GetFileInformationByHandle(h, &info) &&
                    GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic);
    CloseHandle(h);
    if (!ok) return {};
    FileStamp s;
    s.exists = true;
    s.device = info.dwVolumeSerialNumber;
    s.inode = (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    s.size = (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    s.modifiedNs = nanoseconds(info.ftLastWriteTime);
    // The change time moves on a rename over the file as well, as the inode's ctime does.
    s.changedNs = basic.ChangeTime.QuadPart * 100;
    return s;
}

} // namespace kb
