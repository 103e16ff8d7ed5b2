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
    if (auto it = unsavedAt_.constFind(unsavedKey(section, key)); it != unsavedAt_.cend())
        return unsaved_.at(*it).value;
    return backend_->read(section, key).value_or(fallback);
}

QString SettingsStore::read(const QString& section, const QString& key, int fallback) {
    return read(section, key, QString::number(fallback));
}

bool SettingsStore::write(const QString& section, const QString& key, const QString& value) {
    const QString at = unsavedKey(section, key);
    if (auto it = unsavedAt_.constFind(at); it != unsavedAt_.cend()) {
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
    if (!backend_->write(unsaved_)) return false;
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
    SettingsStore* store = std::exchange(store_, nullptr);
    return store->end();
}

} // namespace kb
