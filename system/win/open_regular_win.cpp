#include "system/open_regular.h"

#include "system/win/wide_text_win.h"

#include <fcntl.h>
#include <io.h>

namespace kb {

namespace {

std::unique_ptr<QFile> refuse(FileRefusal* why, FileRefusal reason) {
    if (why) *why = reason;
    return nullptr;
}

} // namespace

std::unique_ptr<QFile> openRegularFileDevice(const QString& path, FileRefusal* why) {
    if (why) *why = FileRefusal::None;
    if (path.isEmpty()) return refuse(why, FileRefusal::Missing);
    // What was opened is examined, not the name: a device ("COM1", "\\.\pipe\..."), a pipe or a
    // folder is told apart on the handle. A pipe with no free instance fails at once rather
    // than waiting.
    HANDLE h = CreateFileW(wide(path), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return refuse(why, error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                               ? FileRefusal::Missing
                               : FileRefusal::Unreadable);
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        CloseHandle(h);
        return refuse(why, FileRefusal::NotRegular);
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(h);
        return refuse(why, FileRefusal::Unreadable);
    }
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        _close(fd);
        return refuse(why, FileRefusal::Unreadable);
    }
    return file;
}

} // namespace kb
