#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace kb {

// One value of a user action's writes.
struct StoreWrite {
    QString section;
    QString key;
    QString value;
};

// Where the settings store keeps its values: the INI file on Linux, the current user's registry
// on Windows. The store above it decides what a read or a write means; a backend only keeps
// them.
class StoreBackend {
public:
    virtual ~StoreBackend() = default;

    // The stored text, or nothing when the key is missing. Asks the medium at every call (a
    // backend may answer from what it parsed while the medium is provably unchanged), so a
    // value another process wrote is seen by the next read.
    virtual std::optional<QString> read(const QString& section, const QString& key) = 0;

    // Whether the key the last read() found missing is in fact there, holding a value that
    // has no text (binary data a tool stored): a save that leaves what was read as it was
    // must not replace it.
    virtual bool lastReadFoundOpaque() const { return false; }

    // Stores every value of one user action together: after a crash at any moment either all
    // of them are stored or none. Returns whether they reached the medium; when not, nothing
    // of them did, and the backend has said why once on standard error.
    virtual bool write(const QList<StoreWrite>& writes) = 0;

    // Where the values are kept, for messages: a file's path, a registry key.
    virtual QString location() const = 0;
};

} // namespace kb
