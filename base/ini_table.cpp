#include "base/ini_table.h"

#include "base/ini_codec.h"

#include <algorithm>

namespace kb::ini {

namespace {

// Sections and keys in the order of QMap<QString, ...>: by UTF-16 code unit.
int compareAddress(QStringView sectionA, QStringView keyA, QStringView sectionB, QStringView keyB) {
    const int bySection = sectionA.compare(sectionB);
    return bySection != 0 ? bySection : keyA.compare(keyB);
}

} // namespace

QStringView Table::sectionOf(const Entry& e) const {
    const Span& s = sections_[e.section];
    return QStringView(text_).sliced(s.start, s.length);
}

QStringView Table::keyOf(const Entry& e) const {
    return QStringView(text_).sliced(e.key, e.keyLength);
}

QStringView Table::valueOf(const Entry& e) const {
    return QStringView(text_).sliced(e.key + e.keyLength, e.valueLength);
}

Table Table::parse(QByteArrayView utf8, bool* ok) {
    Table t;
    // Room for all at once, so that no block is copied while it grows: no more UTF-16 units
    // than the file has bytes, no more values than lines.
    t.text_.reserve(utf8.size());
    t.entries_.reserve(std::size_t(std::count(utf8.begin(), utf8.end(), '\n') + 1));
    *ok = parseEach(utf8, [&t](QStringView section, QStringView key, QStringView value) {
        // A section's name is kept once for all its keys that follow one another.
        if (t.sections_.empty() ||
            QStringView(t.text_).sliced(t.sections_.back().start, t.sections_.back().length) !=
                section) {
            t.sections_.push_back({std::uint32_t(t.text_.size()), std::uint32_t(section.size())});
            t.text_ += section;
        }
        t.entries_.push_back({std::uint32_t(t.sections_.size() - 1), std::uint32_t(t.text_.size()),
                              std::uint32_t(key.size()), std::uint32_t(value.size())});
        t.text_ += key;
        t.text_ += value;
    });
    const auto order = [&t](const Entry& a, const Entry& b) {
        return a.section == b.section
                   ? t.keyOf(a).compare(t.keyOf(b))
                   : compareAddress(t.sectionOf(a), t.keyOf(a), t.sectionOf(b), t.keyOf(b));
    };
    // A file this program or QSettings wrote is in order already, each key once.
    const bool ordered = std::adjacent_find(t.entries_.begin(), t.entries_.end(),
                                            [&](const Entry& a, const Entry& b) {
                                                return order(a, b) >= 0;
                                            }) == t.entries_.end();
    if (!ordered) {
        // Text is added in the file's order, so of two values of one key the later one has the
        // later key: it sorts first and is the one kept.
        std::sort(t.entries_.begin(), t.entries_.end(), [&](const Entry& a, const Entry& b) {
            const int c = order(a, b);
            return c != 0 ? c < 0 : a.key > b.key;
        });
        const auto end =
            std::unique(t.entries_.begin(), t.entries_.end(),
                        [&](const Entry& a, const Entry& b) { return order(a, b) == 0; });
        t.entries_.erase(end, t.entries_.end());
    }
    // A copy to give back room costs more than it saves unless much of it is unused (comments,
    // blank lines, escapes). The text is shrunk in place: Japanese takes one unit for three
    // bytes, so most of its room goes unused.
    if (t.entries_.size() < t.entries_.capacity() / 2) t.entries_.shrink_to_fit();
    t.text_.squeeze();
    t.sections_.shrink_to_fit();
    for (std::uint32_t i = 0; i < t.entries_.size(); ++i)
        if (i == 0 || t.sectionOf(t.entries_[i]) != t.sectionOf(t.entries_[i - 1]))
            t.ranges_.push_back({t.entries_[i].section, i});
    t.ranges_.shrink_to_fit();
    return t;
}

std::optional<QString> Table::value(QStringView section, QStringView key) const {
    const auto nameOf = [this](const Range& r) {
        const Span& s = sections_[r.section];
        return QStringView(text_).sliced(s.start, s.length);
    };
    const auto range = std::lower_bound(
        ranges_.begin(), ranges_.end(), section,
        [&](const Range& r, QStringView name) { return nameOf(r).compare(name) < 0; });
    if (range == ranges_.end() || nameOf(*range) != section) return std::nullopt;
    const auto first = entries_.begin() + range->first;
    const auto last =
        range + 1 == ranges_.end() ? entries_.end() : entries_.begin() + (range + 1)->first;
    const auto it = std::lower_bound(first, last, key, [this](const Entry& e, QStringView k) {
        return keyOf(e).compare(k) < 0;
    });
    if (it == last || keyOf(*it) != key) return std::nullopt;
    return valueOf(*it).toString();
}

template <typename Visit>
void Table::forEachWith(const QList<StoreWrite>& writes, Visit&& visit) const {
    std::vector<const StoreWrite*> sorted;
    sorted.reserve(writes.size());
    for (const StoreWrite& w : writes)
        sorted.push_back(&w);
    // Of several writes of one key the last counts: after a stable sort it is the last of its
    // run.
    std::stable_sort(sorted.begin(), sorted.end(), [](const StoreWrite* a, const StoreWrite* b) {
        return compareAddress(a->section, a->key, b->section, b->key) < 0;
    });
    std::size_t e = 0, w = 0;
    while (e < entries_.size() || w < sorted.size()) {
        if (w < sorted.size() && w + 1 < sorted.size() &&
            sorted[w]->section == sorted[w + 1]->section && sorted[w]->key == sorted[w + 1]->key) {
            ++w;
            continue;
        }
        const int c = e == entries_.size() ? 1
                      : w == sorted.size()
                          ? -1
                          : compareAddress(sectionOf(entries_[e]), keyOf(entries_[e]),
                                           sorted[w]->section, sorted[w]->key);
        if (c < 0) {
            visit(sectionOf(entries_[e]), keyOf(entries_[e]), valueOf(entries_[e]));
            ++e;
            continue;
        }
        visit(QStringView(sorted[w]->section), QStringView(sorted[w]->key),
              QStringView(sorted[w]->value));
        ++w;
        if (c == 0) ++e;
    }
}

QByteArray Table::serializedWith(const QList<StoreWrite>& writes) const {
    Writer writer;
    bool started = false;
    QStringView current;
    forEachWith(writes, [&](QStringView section, QStringView key, QStringView value) {
        if (!started || section != current) writer.section(section);
        started = true;
        current = section;
        writer.value(key, value);
    });
    return writer.take();
}

bool Table::readsAsWith(const Table& read, const QList<StoreWrite>& writes) const {
    std::size_t i = 0;
    bool same = true;
    forEachWith(writes, [&](QStringView section, QStringView key, QStringView value) {
        if (!same) return;
        if (i == read.entries_.size()) {
            same = false;
            return;
        }
        const Entry& e = read.entries_[i++];
        same = read.keyOf(e) == key && read.valueOf(e) == value && read.sectionOf(e) == section;
    });
    return same && i == read.entries_.size();
}

} // namespace kb::ini
