#pragma once

#include "base/store_backend.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

namespace kb {

// The per-user settings store of application "Kestrelbar": sections of text values kept by a
// backend (an INI file, the registry). Every read asks the backend, so a value another running
// copy saved is seen by the next read; several copies share one store, the last write winning.
//
// The writes of one user action go to the backend together (see StoreAction), so a crash at
// any moment leaves all of them stored or none. A write outside any action is an action of its
// own. A value that could not be saved stays in effect for the run and is saved again with the
// next action.
class SettingsStore {
public:
    explicit SettingsStore(std::unique_ptr<StoreBackend> backend);
    // A store kept in the given INI file (tests, benchmarks, helper programs).
    explicit SettingsStore(const QString& filePath);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The stored text; the default (empty when not given) when the key is missing. A key that
    // holds the empty text is not missing. Values written by the open action, or not yet
    // saved, are seen here first.
    QString read(const QString& section, const QString& key, const QString& fallback = {});
    QString read(const QString& section, const QString& key, int fallback);
    // Stores the text. Outside an action it is saved at once and the result tells whether it
    // reached the backend; inside one it is collected and saved when the action ends (the
    // result is then true). No caller of the program needs to look.
    bool write(const QString& section, const QString& key, const QString& value);

    // Where the backend keeps the values, for messages and tests: a file's path, a registry key.
    QString location() const;
    StoreBackend& backend() { return *backend_; }

private:
    friend class StoreAction;
    void begin();
    bool end();

    std::unique_ptr<StoreBackend> backend_;
    int openActions_ = 0;
    // Written but not yet saved, in the order written; `unsavedAt_` finds a key's place.
    QList<StoreWrite> unsaved_;
    QHash<QString, qsizetype> unsavedAt_;
};

// One user action's writes: while it lives, the store's writes are collected, and they are
// saved together when it ends. Actions opened inside an open one join it.
class StoreAction {
public:
    explicit StoreAction(SettingsStore& store);
    ~StoreAction();
    StoreAction(const StoreAction&) = delete;
    StoreAction& operator=(const StoreAction&) = delete;

    // Ends the action now; whether its values reached the backend (an inner action: true).
    bool finish();

private:
    SettingsStore* store_;
};

} // namespace kb
