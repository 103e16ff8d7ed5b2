#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

namespace kb {

// Random access to the bytes of a file being examined, with a budget: once `budget` bytes have
// been handed out every further read fails, so no file, however it is built, makes the program
// read more than that. A read past the end, or one that cannot be served whole, gives an empty
// array.
class ByteSource {
public:
    explicit ByteSource(qint64 budget) : left_(budget) {}
    virtual ~ByteSource() = default;
    virtual qint64 size() const = 0;

    QByteArray read(qint64 offset, qint64 length) {
        if (offset < 0 || length <= 0 || length > left_ || offset > size() - length) return {};
        QByteArray bytes = readAt(offset, length);
        if (bytes.size() != length) return {};
        left_ -= length;
        return bytes;
    }

protected:
    virtual QByteArray readAt(qint64 offset, qint64 length) = 0;

private:
    qint64 left_;
};

// Bytes already in memory.
class BufferSource : public ByteSource {
public:
    BufferSource(QByteArrayView bytes, qint64 budget) : ByteSource(budget), bytes_(bytes) {}
    qint64 size() const override { return bytes_.size(); }

protected:
    QByteArray readAt(qint64 offset, qint64 length) override {
        return bytes_.sliced(offset, length).toByteArray();
    }

private:
    QByteArrayView bytes_;
};

} // namespace kb
