/*
 * Turns a list of writes into one block of bytes and back. Encoding and decoding go through the
 * fields in the same order, the decoder with a Reader whose position moves past each field it
 * accepts. A field that does not fit fails the whole decode, so the caller gets the full list or
 * nothing.
 */
#include "base/store_journal.h"

#include <QtEndian>

#include <cstring>

namespace kb {

namespace {

constexpr char kMagic[4] = {'K', 'B', 'J', '1'};

void putCount(QByteArray& out, quint32 n) {
    const quint32 le = qToLittleEndian(n);
    out.append(reinterpret_cast<const char*>(&le), sizeof le);
}

void putText(QByteArray& out, const QString& text) {
    putCount(out, quint32(text.size()));
    for (QChar c : text) {
        const quint16 le = qToLittleEndian(c.unicode());
        out.append(reinterpret_cast<const char*>(&le), sizeof le);
    }
}

class Reader {
public:
    explicit Reader(QByteArrayView bytes) : bytes_(bytes) {}
    bool count(quint32* n) {
        if (bytes_.size() - at_ < qsizetype(sizeof *n)) return false;
        quint32 le;
        std::memcpy(&le, bytes_.data() + at_, sizeof le);
        at_ += sizeof le;
        *n = qFromLittleEndian(le);
        return true;
    }
    bool text(QString* out) {
        quint32 units = 0;
        // Widened to 64 bits before doubling: a count of 0x80000000 would wrap to 0 in 32 bits and
        // pass. The check comes before the resize, so a damaged count cannot claim memory for text
        // that is not there.
        if (!count(&units) || quint64(bytes_.size() - at_) < quint64(units) * 2) return false;
        out->resize(qsizetype(units));
        for (quint32 i = 0; i < units; ++i) {
            quint16 le;
            std::memcpy(&le, bytes_.data() + at_, sizeof le);
            at_ += sizeof le;
            (*out)[qsizetype(i)] = QChar(qFromLittleEndian(le));
        }
        return true;
    }
    bool magic() {
        if (bytes_.size() < qsizetype(sizeof kMagic) ||
            std::memcmp(bytes_.data(), kMagic, sizeof kMagic) != 0)
            return false;
        at_ = sizeof kMagic;
        return true;
    }
    bool atEnd() const { return at_ == bytes_.size(); }

private:
    QByteArrayView bytes_;
    qsizetype at_ = 0;
};

} // namespace

QByteArray encodeJournal(const QList<StoreWrite>& writes) {
    QByteArray out(kMagic, sizeof kMagic);
    putCount(out, quint32(writes.size()));
    for (const StoreWrite& w : writes) {
        putText(out, w.section);
        putText(out, w.key);
        putText(out, w.value);
    }
    return out;
}

std::optional<QList<StoreWrite>> decodeJournal(QByteArrayView bytes) {
    Reader in(bytes);
    quint32 n = 0;
    if (!in.magic() || !in.count(&n)) return std::nullopt;
    QList<StoreWrite> writes;
    // No room is reserved from n, which may be damaged. Each write takes at least 12 bytes, its
    // three counts, so too large an n soon runs out of input.
    for (quint32 i = 0; i < n; ++i) {
        StoreWrite w;
        if (!in.text(&w.section) || !in.text(&w.key) || !in.text(&w.value)) return std::nullopt;
        writes.append(std::move(w));
    }
    if (!in.atEnd()) return std::nullopt;
    return writes;
}

} // namespace kb
