/*
 * Opens a path for reading and hands back a QFile only when the opened descriptor turns out to be
 * a regular file. The check runs on the descriptor, so a name that changes meanwhile cannot alter
 * what was examined. Until QFile takes the descriptor over, each refusal after the open closes it.
 */
#include "system/open_regular.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    auto file = std::make_unique<QFile>();
    // Without O_NONBLOCK, opening a FIFO that has no writer would wait for one.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return refuse(why, errno == ENOENT ? FileRefusal::Missing : FileRefusal::Unreadable);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse(why, FileRefusal::NotRegular);
    }
    // Reads of a regular file never wait anyway; the flag only mattered for the open.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refuse(why, FileRefusal::Unreadable);
    }
    return file;
}

} // namespace kb
