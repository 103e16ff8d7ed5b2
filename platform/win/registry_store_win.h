#pragma once

#include "base/store_backend.h"

namespace kb {

// The settings store in the current user's registry: every value a REG_SZ named by its key
// under HKEY_CURRENT_USER\<root>\<section>, where the program's root is the one per-user
// settings of an application, section and key have always had on Windows. Reads open the key
// each time, so another process's write is seen at once. The values of one write land in one
// registry transaction where the system runs them (Kernel Transaction Manager); else in one
// burst with nothing in between, the values it had put back when one of them fails.
class RegistryStore : public StoreBackend {
public:
    static QString programRoot(); // Software\VB and VBA Program Settings\Kestrelbar

    explicit RegistryStore(QString root = programRoot());
    std::optional<QString> read(const QString& section, const QString& key) override;
    bool write(const QList<StoreWrite>& writes) override;
    QString location() const override;

    // Whether the last write went through a transaction.
    bool lastWriteTransacted() const { return transacted_; }

private:
    bool writeTransacted(const QList<StoreWrite>& writes, bool* ran);
    bool writeBurst(const QList<StoreWrite>& writes);

    QString root_;
    bool transacted_ = false;
};

} // namespace kb
