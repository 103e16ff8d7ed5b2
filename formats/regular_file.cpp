#include "formats/regular_file.h"
#include "system/open_regular.h"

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
