#pragma once

#include "base/store_backend.h"

#include <functional>

namespace kb {

// The settings store in the current user's registry: every value a REG_SZ named by its key
// under HKEY_CURRENT_USER\<root>\<section>, where the program's root is the one per-user
// settings of an application, section and key have always had on Windows. Reads open the key
// each time, so another process's write is seen at once.
//
// Values of one write land together through a journal: the whole action is first stored as
// one binary value "Journal" beside the sections (one registry call, which the system makes
// whole or not at all), then its values are set, then the journal is removed. A store that
// finds a journal when it is opened sets its values again before anything is read, so a
// program killed at any point leaves each action either not begun or whole after the next
// start. The same on every Windows, Wine included; registry transactions are not used (Wine
// has none, and Windows discourages the Kernel Transaction Manager for new code). Running
// copies take turns through a named mutex.
//
// Values a tool or a .reg file stored as numbers (REG_DWORD, REG_QWORD) read as their
// decimal text, REG_EXPAND_SZ as its text unexpanded. A value of a type with no text (binary)
// reads as missing.
class RegistryStore : public StoreBackend {
public:
    static QString programRoot(); // Software\VB and VBA Program Settings\Kestrelbar

    // `beforeChange` runs before every change the store makes to the registry (a key created,
    // a value set or removed), in order, from the journal this opening finishes on: the tests
    // stop the program there to see what a kill leaves.
    explicit RegistryStore(QString root = programRoot(), std::function<void()> beforeChange = {});
    ~RegistryStore() override;
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    std::optional<QString> read(const QString& section, const QString& key) override;
    bool lastReadFoundOpaque() const override { return lastOpaque_; }
    bool write(const QList<StoreWrite>& writes) override;
    QString location() const override;

private:
    void replayJournal();
    bool apply(const QList<StoreWrite>& writes, long* failure);
    void change() const;

    QString root_;
    void* mutex_ = nullptr;
    bool lastOpaque_ = false;
    // An action whose journal was found but could not be applied: it goes with the next write,
    // so that a later journal does not replace it unapplied.
    QList<StoreWrite> pending_;
    std::function<void()> beforeChange_;
};

} // namespace kb
