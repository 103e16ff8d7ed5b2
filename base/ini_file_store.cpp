#include "base/ini_file_store.h"

#include "formats/regular_file.h"
#include "formats/utf8.h"

#include "system/narrow_codepage.h"
#include "system/replace_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace kb {

namespace {

// The file's text as UTF-8: a byte-order mark dropped, and each line that is not
// UTF-8 read in the system code page, as the program's other Japanese files are. A file that
// is UTF-8 is not copied: `converted` holds the text only when it had to be made.
QByteArrayView utf8Text(QByteArrayView bytes, QByteArray& converted, bool* narrow) {
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.sliced(3);
    *narrow = false;
    if (isUtf8(bytes)) return bytes;
    QByteArray& text = converted;
    text.reserve(bytes.size() * 3 / 2);
    for (qsizetype start = 0; start < bytes.size();) {
        const qsizetype nl = bytes.indexOf('\n', start);
        const qsizetype end = nl < 0 ? bytes.size() : nl + 1;
        const QByteArrayView line = bytes.sliced(start, end - start);
        if (isUtf8(line)) {
            text += line;
        } else {
            text += fromNarrow(line.toByteArray()).toUtf8();
            *narrow = true;
        }
        start = end;
    }
    return text;
}

std::int64_t wallClockNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// How far apart two changes of the file may be and still give it the same stamp: a file system
// that keeps whole seconds (ext2 with small inodes, FAT with its two-second times, some
// network shares) gives them away by times without a fraction; the others step with the
// kernel's coarse clock, a few milliseconds.
std::int64_t stampStepNs(const FileStamp& s) {
    constexpr std::int64_t second = 1000000000;
    return s.modifiedNs % second == 0 && s.changedNs % second == 0 ? 2 * second : 50 * 1000000;
}

// Whether a stamp taken at `takenNs` tells every later change apart: the file's last change
// was a clock step or more away (a time far ahead, from a skewed clock or a hand-set date, is
// left by the next change as well).
bool settled(const FileStamp& s, std::int64_t takenNs) {
    const std::int64_t last = std::max(s.modifiedNs, s.changedNs);
    return (takenNs > last ? takenNs - last : last - takenNs) >= stampStepNs(s);
}

} // namespace

IniFileStore::IniFileStore(const QString& filePath)
    : path_(filePath), encodedPath_(QFile::encodeName(filePath)) {
    if (path_.isEmpty()) return;
    removeStaleTemporaries();
    // Read now, so that a store that cannot be used is said at start, not at the first save.
    syncIfChanged();
}

IniFileStore::~IniFileStore() = default;

void IniFileStore::report(bool& flag, const QString& why) {
    if (flag) return;
    flag = true;
    std::fprintf(stderr, "kestrelbar: settings store %s: %s\n", qPrintable(path_), qPrintable(why));
}

QByteArray IniFileStore::load() {
    const std::int64_t takenNs = wallClockNs();
    const FileStamp before = fileStamp(encodedPath_);
    FileRefusal why = FileRefusal::None;
    bool truncated = false;
    std::optional<QByteArray> bytes = readRegularFile(path_, kMaxStoreBytes, &why, &truncated);
    seen_ = before;
    seenValid_ = true;
    seenSettled_ = settled(before, takenNs);
    lastLookNs_ = takenNs;
    if (!bytes || truncated) {
        haveContent_ = false;
        narrow_ = false;
        table_ = {};
    }
    if (!bytes) {
        if (why == FileRefusal::Missing) {
            state_ = State::Absent;
            return {};
        }
        state_ = State::Unusable;
        report(reportedAccess_, why == FileRefusal::NotRegular
                                    ? QStringLiteral("it is not a regular file; settings are "
                                                     "not read or saved")
                                    : QStringLiteral("cannot be read; settings are not saved"));
        return {};
    }
    if (truncated) {
        state_ = State::Unusable;
        report(reportedAccess_, QStringLiteral("it is larger than %1 bytes; settings are not "
                                               "read or saved")
                                    .arg(kMaxStoreBytes));
        return {};
    }
    const size_t hash = qHash(QByteArrayView(*bytes));
    if (!haveContent_ || hash != contentHash_ || bytes->size() != contentSize_) {
        // The old table goes before the new one is made: a huge store is never held twice.
        table_ = {};
        QByteArray converted;
        table_ = ini::Table::parse(utf8Text(*bytes, converted, &narrow_), &parsedOk_);
        haveContent_ = true;
        contentHash_ = hash;
        contentSize_ = bytes->size();
    }
    if (!parsedOk_) {
        state_ = State::Unparsable;
        report(reportedFormat_, QStringLiteral("does not parse; it is left as it is and settings "
                                               "are not saved until it is mended"));
        return *bytes;
    }
    state_ = State::Loaded;
    if (!before.ownerWritable) {
        // Made read-only on purpose: kept as it is.
        state_ = State::ReadOnly;
        report(reportedAccess_, QStringLiteral("is read-only (its owner may not write it); it "
                                               "is left as it is and settings are not saved"));
    } else if (before.links > 1) {
        // Replacing it would leave the other names with the old file, and rewriting it in
        // place could leave it torn: it is not written at all.
        state_ = State::ReadOnly;
        report(reportedAccess_, QStringLiteral("has %1 hard links; it is left as it is and "
                                               "settings are not saved (keep one name, or a "
                                               "symbolic link, to save them)")
                                    .arg(before.links));
    }
    return *bytes;
}

void IniFileStore::syncIfChanged() {
    // One stat when nobody changed the file, so reading at the hotkey's rate stays cheap while
    // a change made by another copy of the program is seen at the next read. Shortly after a
    // change the stamp cannot be trusted and the file's bytes are looked at again (parsed only
    // when they differ), every few milliseconds rather than at each of a Retag's reads.
    if (path_.isEmpty()) return;
    const FileStamp now = fileStamp(encodedPath_);
    if (seenValid_ && now == seen_ &&
        (seenSettled_ || wallClockNs() - lastLookNs_ < std::int64_t(kRecheckMs) * 1000000))
        return;
    load();
}

std::optional<QString> IniFileStore::read(const QString& section, const QString& key) {
    syncIfChanged();
    return table_.value(section, key);
}

bool IniFileStore::write(const QList<StoreWrite>& writes) {
    if (path_.isEmpty()) return false; // said at start
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QLockFile lock(path_ + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWaitMs)) {
        if (lock.error() == QLockFile::LockFailedError)
            report(reportedLock_, QStringLiteral("another running copy holds its lock; the change "
                                                 "is kept and saved with the next one"));
        else
            report(reportedAccess_, QStringLiteral("cannot be locked; settings are not saved"));
        return false;
    }
    // Read again under the lock, whatever the stamp says: what another program saved a moment
    // ago is kept, even where the file system's clock gave it the stamp the file had.
    QByteArray original = load();
    if (state_ != State::Loaded && state_ != State::Absent) return false;
    if (narrow_ && !keepOriginal(original)) return false;
    original = QByteArray();
    const QByteArray bytes = table_.serializedWith(writes);
    // What is put in place must read back as meant, here and in earlier versions: a file the
    // reader refuses would stop every later save.
    bool parses = false;
    ini::Table written = ini::Table::parse(bytes, &parses);
    if (!parses || !table_.readsAsWith(written, writes)) {
        report(reportedReadBack_, QStringLiteral("a value cannot be written so that it reads "
                                                 "back the same; settings are not saved"));
        return false;
    }
    const std::int64_t takenNs = wallClockNs();
    QString error;
    if (!replaceRegularFile(path_, bytes, &error)) {
        report(reportedAccess_,
               QStringLiteral("cannot be written (%1); settings are not saved").arg(error));
        return false;
    }
    table_ = std::move(written);
    haveContent_ = true;
    parsedOk_ = true;
    contentHash_ = qHash(QByteArrayView(bytes));
    contentSize_ = bytes.size();
    narrow_ = false;
    state_ = State::Loaded;
    seen_ = fileStamp(encodedPath_);
    seenValid_ = true;
    seenSettled_ = settled(seen_, takenNs);
    lastLookNs_ = takenNs;
    reportedLock_ = false;
    return true;
}

bool IniFileStore::keepOriginal(const QByteArray& original) {
    for (int n = 0; n < 10; ++n) {
        const QString name =
            path_ + QStringLiteral(".orig") + (n ? QStringLiteral(".%1").arg(n) : QString());
        QFile file(name);
        // Made new, never through what is there, and for the owner alone, as a save's
        // temporary is: the store itself may be private.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            const bool ok = file.write(original) == original.size() && file.flush();
            file.close();
            if (!ok) {
                QFile::remove(name);
                break;
            }
            std::fprintf(stderr,
                         "kestrelbar: settings store %s holds text that is not UTF-8: read in "
                         "code page 932, and its original bytes kept in %s\n",
                         qPrintable(path_), qPrintable(name));
            return true;
        }
        // The same bytes kept by an earlier run need no second copy.
        const auto kept = readRegularFile(name, original.size() + 1);
        if (kept && *kept == original) return true;
    }
    report(reportedOriginal_, QStringLiteral("holds text that is not UTF-8 and its original "
                                             "bytes cannot be kept beside it; it is not "
                                             "rewritten"));
    return false;
}

void IniFileStore::removeStaleTemporaries() {
    // Named as the save names them, in the folder of the file it replaces.
    const std::optional<QString> resolved = replaceTarget(path_);
    if (!resolved) return;
    const QFileInfo target(*resolved);
    if (target.fileName().isEmpty()) return;
    const QString lockPath = path_ + QStringLiteral(".lock");
    QLockFile lock(lockPath);
    if (!lock.tryLock(0)) return; // a copy saving right now may be writing one
    // The lock file is this user's own, just made: a save's copy is owned like it.
    const uint owner = QFileInfo(lockPath).ownerId();
    const QDateTime stale = QDateTime::currentDateTimeUtc().addSecs(-kStaleTemporarySeconds);
    const QDir folder = target.absoluteDir();
    for (const QFileInfo& entry : folder.entryInfoList({target.fileName() + QStringLiteral(".*")},
                                                       QDir::Files | QDir::Hidden)) {
        if (isReplaceTemporaryName(target.fileName(), entry.fileName()) && !entry.isSymLink() &&
            entry.ownerId() == owner && entry.lastModified().toUTC() < stale)
            QFile::remove(entry.absoluteFilePath());
    }
}

} // namespace kb
