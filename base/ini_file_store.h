#pragma once

#include "base/store_backend.h"
#include "platform/file_stamp.h"

#include <QByteArray>
#include <QHash>
#include <QString>

namespace kb {

// The store kept in an INI file in QSettings' dialect, which earlier versions wrote.
//
// The file is opened by the program itself, never by name through a library that could
// block on it or write elsewhere:
//  - only a regular file, or a link to one, is read or written, judged on the opened
//    descriptor; anything else is reported once and treated like a file that cannot be read;
//  - a byte-order mark at the start is dropped; a line that is not UTF-8 is read in the
//    system code page (932), and the file's original bytes are kept once beside it as
//    "<file>.orig" before it is first rewritten;
//  - a save waits a bounded time for the lock another copy holds;
//  - temporary copies left by a save that was killed are removed at start.
//
// A store that cannot be read or written is reported once on standard error with its file's
// path and the program goes on with what it could read. A file that does not parse (a
// hand-edited line without '=', a section header without ']', stray binary) is never written
// over, since rewriting it would drop every line that did not parse; writes are refused until
// the file changes on disk and parses again.
class IniFileStore : public StoreBackend {
public:
    // An empty path keeps nothing: every key is missing and no write lands.
    explicit IniFileStore(const QString& filePath);
    ~IniFileStore() override;
    IniFileStore(const IniFileStore&) = delete;
    IniFileStore& operator=(const IniFileStore&) = delete;

    std::optional<QString> read(const QString& section, const QString& key) override;
    bool write(const QList<StoreWrite>& writes) override;
    QString location() const override { return path_; }

    // How long a save waits for another copy's lock on the file before it gives up.
    static constexpr int kLockWaitMs = 1500;
    // Temporary copies older than this are litter from a killed save.
    static constexpr int kStaleTemporarySeconds = 60;

private:
    enum class State { Absent, Loaded, Unparsable, Unusable };
    struct Parsed {
        bool usable = false; // the private copy could be made, and written when asked
        bool parses = false;
        QHash<QString, QString> values;
        QByteArray bytes; // the file QSettings wrote, when given changes
    };
    // Runs QSettings over `text` in the private copy, with `changes` applied and written.
    Parsed parse(const QByteArray& text, const QHash<QString, QString>& changes);
    void load();
    void syncIfChanged();
    bool keepOriginal();
    void removeStaleTemporaries();
    void removeStalePrivateCopies();
    void report(bool& flag, const QString& why);

    QString path_;
    QByteArray encodedPath_;
    // A private file QSettings parses and writes in place of the user's.
    QString copyPath_;
    qint64 copyGeneration_ = 0;
    // What the file held at the last load, as UTF-8 for QSettings, and the values parsed.
    State state_ = State::Absent;
    QByteArray text_;
    QByteArray original_;
    bool narrow_ = false;
    QHash<QString, QString> values_;
    // The file as the last load saw it; reads load only when it changed.
    FileStamp seen_;
    bool seenValid_ = false;
    bool reportedAccess_ = false;
    bool reportedFormat_ = false;
    bool reportedLock_ = false;
    bool reportedOriginal_ = false;
};

} // namespace kb
