#include "formats/regular_file.h"
#include "platform/open_regular.h"

#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kb {

namespace {

class FileSource : public ByteSource {
public:
    FileSource(std::unique_ptr<QFile> file, qint64 budget)
        : ByteSource(budget), file_(std::move(file)), size_(file_->size()) {}
    qint64 size() const override { return size_; }

protected:
    QByteArray readAt(qint64 offset, qint64 length) override {
        if (!file_->seek(offset)) return {};
        return file_->read(length);
    }

private:
    std::unique_ptr<QFile> file_;
    qint64 size_;
};

std::unique_ptr<QFile> refuse(FileRefusal* why, FileRefusal reason) {
    if (why) *why = reason;
    return nullptr;
}

} // namespace

std::unique_ptr<QFile> openRegularFileDevice(const QString& path, FileRefusal* why) {
    if (why) *why = FileRefusal::None;
    if (path.isEmpty()) return refuse(why, FileRefusal::Missing);
    auto file = std::make_unique<QFile>();
#ifdef Q_OS_UNIX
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
#else
    const QFileInfo info(path);
    if (!info.exists()) return refuse(why, FileRefusal::Missing);
    if (!info.isFile()) return refuse(why, FileRefusal::NotRegular);
    file->setFileName(path);
    if (!file->open(QIODevice::ReadOnly)) return refuse(why, FileRefusal::Unreadable);
#endif
    return file;
}

std::unique_ptr<ByteSource> openRegularFile(const QString& path, qint64 budget) {
    auto file = openRegularFileDevice(path);
    if (!file) return nullptr;
    return std::make_unique<FileSource>(std::move(file), budget);
}

std::optional<QByteArray> readRegularFile(const QString& path, qint64 limit, FileRefusal* why,
                                          bool* truncated) {
    auto file = openRegularFileDevice(path, why);
    if (!file) return std::nullopt;
    QByteArray bytes = file->read(limit);
    if (truncated) *truncated = bytes.size() == limit && !file->read(1).isEmpty();
    if (file->error() != QFileDevice::NoError) {
        if (why) *why = FileRefusal::Unreadable;
        return std::nullopt;
    }
    return bytes;
}

} // namespace kb
