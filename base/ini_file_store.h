#pragma once

#include "base/ini_table.h"
#include "base/store_backend.h"
#include "system/file_stamp.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>

namespace kb {

// The store kept in an INI file in QSettings' dialect, which earlier versions wrote.
//
// The file is opened by the program itself, never by name through a library that could
// block on it:
//  - only a regular file, or a link to one, is read or written, judged on the opened
//    descriptor; anything else is reported once and treated like a file that cannot be read;
//  - a byte-order mark at the start is dropped (U+FEFF anywhere else is text); a line that is
//    not UTF-8 is read in the system code page (932), and the file's original bytes are kept
//    once beside it as "<file>.orig" before it is first rewritten;
//  - the file is parsed and written in memory, and a save of one action's values puts a new
//    file beside it in its place in one rename; nothing is ever written outside its folder;
//    a new file that would not read back as the values meant is not put in place;
//  - a save waits a bounded time for the lock another copy holds, and under it reads the file
//    again, whatever its stamp says;
//  - temporary copies left by a save that was killed are removed at start, told by a name no
//    person gives and by their owner;
//  - a file its owner may not write, or one with several hard links (a save would split them),
//    is read but never written; a file larger than kMaxStoreBytes is neither.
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
    // While the file's stamp cannot yet be trusted (just after a change), reads look at its
    // bytes again at most this often; a save always does.
    static constexpr int kRecheckMs = 20;
    // Fifty times the largest store the program writes: a larger file is not the program's.
    static constexpr qint64 kMaxStoreBytes = 16 * 1024 * 1024;

private:
    enum class State { Absent, Loaded, Unparsable, Unusable, ReadOnly };
    // Reads the file and gives its bytes; parses them unless they are the ones parsed last.
    QByteArray load();
    void syncIfChanged();
    bool keepOriginal(const QByteArray& original);
    void removeStaleTemporaries();
    void report(bool& flag, const QString& why);

    QString path_;
    QByteArray encodedPath_;
    // What the file held at the last load, and what it parsed to.
    State state_ = State::Absent;
    bool haveContent_ = false;
    bool parsedOk_ = false;
    bool narrow_ = false;
    qsizetype contentSize_ = 0;
    size_t contentHash_ = 0;
    ini::Table table_;
    // The file as the last load saw it: while it looks the same, what it parsed to stands,
    // unless the stamp was taken so soon after the file's last change that the file system's
    // clock could give a later change the same stamp.
    FileStamp seen_;
    bool seenValid_ = false;
    bool seenSettled_ = false;
    std::int64_t lastLookNs_ = 0;
    bool reportedAccess_ = false;
    bool reportedFormat_ = false;
    bool reportedLock_ = false;
    bool reportedOriginal_ = false;
    bool reportedReadBack_ = false;
};

} // namespace kb
