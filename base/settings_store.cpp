/*
 * Holds written values in a pending list until the outermost action ends, then hands them to the
 * backend in one call. Reads look in that list first and ask the backend only for keys not in it.
 * A failed save leaves the list as it was, so the end of the next action sends it again. begin()
 * and end() must be paired: StoreAction does so by its lifetime, write() for a lone value.
 */
#include "base/settings_store.h"

#include "base/ini_file_store.h"

#include <utility>

namespace kb {

namespace {

QString unsavedKey(const QString& section, const QString& key) {
    // Neither a section nor a key the program writes holds a line feed.
    return section + QLatin1Char('\n') + key;
}

} // namespace

SettingsStore::SettingsStore(std::unique_ptr<StoreBackend> backend)
    : backend_(std::move(backend)) {}

SettingsStore::SettingsStore(const QString& filePath)
    : SettingsStore(std::make_unique<IniFileStore>(filePath)) {}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::location() const {
    return backend_->location();
}

QString SettingsStore::read(const QString& section, const QString& key, const QString& fallback) {
    // Outside an action nothing is pending: a read then builds no key of its own.
    if (!unsavedAt_.isEmpty()) {
        if (auto it = unsavedAt_.constFind(unsavedKey(section, key)); it != unsavedAt_.cend())
            return unsaved_.at(*it).value;
    }
    std::optional<QString> value = backend_->read(section, key);
    // The fallback given for a value without text is remembered, so that end() can tell writing it
    // back from a real change.
    if (!value && backend_->lastReadFoundOpaque())
        opaqueShown_.insert(unsavedKey(section, key), fallback);
    else if (!opaqueShown_.isEmpty())
        opaqueShown_.remove(unsavedKey(section, key));
    return value ? *std::move(value) : fallback;
}

QString SettingsStore::read(const QString& section, const QString& key, int fallback) {
    return read(section, key, QString::number(fallback));
}

bool SettingsStore::write(const QString& section, const QString& key, const QString& value) {
    const QString at = unsavedKey(section, key);
    if (auto it = unsavedAt_.constFind(at); it != unsavedAt_.cend()) {
        // Replacing in place keeps one entry per key, so the indexes in unsavedAt_ stay right.
        unsaved_[*it].value = value;
    } else {
        unsavedAt_.insert(at, unsaved_.size());
        unsaved_.append({section, key, value});
    }
    if (openActions_ > 0) return true;
    begin();
    return end();
}

void SettingsStore::begin() {
    ++openActions_;
}

bool SettingsStore::end() {
    if (--openActions_ > 0) return true;
    if (unsaved_.isEmpty()) return true;
    QList<StoreWrite> changed;
    changed.reserve(unsaved_.size());
    for (const StoreWrite& w : std::as_const(unsaved_)) {
        const QString at = unsavedKey(w.section, w.key);
        if (auto it = opaqueShown_.constFind(at); it != opaqueShown_.cend()) {
            // Written back as it was shown: the stored data stays as the tool left it.
            if (*it == w.value) continue;
            opaqueShown_.erase(it);
        }
        changed.append(w);
    }
    if (!changed.isEmpty() && !backend_->write(changed)) {
        // Emptied before the call, so one notice runs at most once, even if it saves something
        // itself.
        if (notice_) std::exchange(notice_, {})();
        return false;
    }
    unsaved_.clear();
    unsavedAt_.clear();
    return true;
}

StoreAction::StoreAction(SettingsStore& store) : store_(&store) {
    store.begin();
}

StoreAction::~StoreAction() {
    finish();
}

bool StoreAction::finish() {
    if (!store_) return true;
    // Cleared first, so the destructor after an explicit finish() does not lower the action count
    // a second time.
    SettingsStore* store = std::exchange(store_, nullptr);
    return store->end();
}

} // namespace kb
