#pragma once

#include "base/store_backend.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

namespace kb::ini {

// A parsed store, kept small: every section name, key and value in one block of text, and a
// record of a few integers per value, in the order of a map of sections and keys. The file's
// own size is what it costs, give or take; a map of strings costs some thirty times a file of
// short lines.
class Table {
public:
    // The values of `utf8` (no byte-order mark), read as parse() reads them; `ok` as
    // Parsed::ok.
    static Table parse(QByteArrayView utf8, bool* ok);

    std::optional<QString> value(QStringView section, QStringView key) const;
    bool isEmpty() const { return entries_.empty(); }

    // The file for these values with `writes` put in (a later write of a key winning), as
    // serialize() writes it.
    QByteArray serializedWith(const QList<StoreWrite>& writes) const;
    // Whether `read` holds exactly these values with `writes` put in: the check that a file
    // about to be written reads back as meant.
    bool readsAsWith(const Table& read, const QList<StoreWrite>& writes) const;

private:
    struct Span {
        std::uint32_t start = 0, length = 0;
    };
    // The value's text follows the key's.
    struct Entry {
        std::uint32_t section = 0, key = 0, keyLength = 0, valueLength = 0;
    };
    QStringView sectionOf(const Entry& e) const;
    QStringView keyOf(const Entry& e) const;
    QStringView valueOf(const Entry& e) const;
    // Every value in order with `writes` merged in.
    template <typename Visit>
    void forEachWith(const QList<StoreWrite>& writes, Visit&& visit) const;

    QString text_;
    std::vector<Span> sections_;
    std::vector<Entry> entries_;
    // Each section once, in order, with where its entries begin: a lookup finds the section
    // among a few and then the key among its own.
    struct Range {
        std::uint32_t section = 0, first = 0;
    };
    std::vector<Range> ranges_;
};

} // namespace kb::ini
