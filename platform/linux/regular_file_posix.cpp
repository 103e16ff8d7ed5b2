#include "formats/regular_file.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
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

} // namespace

std::unique_ptr<ByteSource> openRegularFile(const QString& path, qint64 budget) {
    if (path.isEmpty()) return nullptr;
    auto file = std::make_unique<QFile>();
#ifdef Q_OS_UNIX
    // Opening without delay and checking what was opened leaves no moment in which the path
    // could be swapped for a FIFO between the check and the open.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
#else
    if (!QFileInfo(path).isFile()) return nullptr;
    file->setFileName(path);
    if (!file->open(QIODevice::ReadOnly)) return nullptr;
#endif
    return std::make_unique<FileSource>(std::move(file), budget);
}

} // namespace kb
