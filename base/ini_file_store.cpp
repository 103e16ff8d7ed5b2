#include "base/ini_file_store.h"

#include "base/ini_codec.h"
#include "formats/utf8.h"

#include "system/narrow_codepage.h"
#include "system/open_regular.h"
#include "system/replace_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <cstdio>

namespace kb {

namespace {

// Far above any store the program writes (a full one is a few hundred kilobytes); a larger
// file is not the program's and is not rewritten.
constexpr qint64 kMaxStoreBytes = 64 * 1024 * 1024;

// The file's text as UTF-8: a byte-order mark dropped, and each line that is not
// UTF-8 read in the system code page, as the program's other Japanese files are.
QByteArray utf8Text(QByteArrayView bytes, bool* narrow) {
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.sliced(3);
    *narrow = false;
    if (isUtf8(bytes)) return bytes.toByteArray();
    QByteArray text;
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

// Six random letters and digits, as QSaveFile and replaceRegularFile name the copy they
// write. Both cases of letter are asked for, which random names nearly always have (and
// ours always), so that a user's "Kestrelbar.conf.backup" or ".before" is never taken for one.
bool isSaveTemporaryName(const QString& suffix) {
    if (suffix.size() != kReplaceTemporarySuffix) return false;
    bool upper = false, lower = false;
    for (QChar c : suffix) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            upper = true;
        else if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            lower = true;
        else if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return upper && lower;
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

void IniFileStore::load() {
    const FileStamp before = fileStamp(encodedPath_);
    FileRefusal why = FileRefusal::None;
    bool truncated = false;
    const std::optional<QByteArray> bytes =
        readRegularFile(path_, kMaxStoreBytes, &why, &truncated);
    seen_ = before;
    seenValid_ = true;
    narrow_ = false;
    original_.clear();
    sections_.clear();
    if (!bytes) {
        if (why == FileRefusal::Missing) {
            state_ = State::Absent;
            return;
        }
        state_ = State::Unusable;
        report(reportedAccess_, why == FileRefusal::NotRegular
                                    ? QStringLiteral("it is not a regular file; settings are "
                                                     "not read or saved")
                                    : QStringLiteral("cannot be read; settings are not saved"));
        return;
    }
    if (truncated) {
        state_ = State::Unusable;
        report(reportedAccess_, QStringLiteral("it is larger than %1 bytes; settings are not "
                                               "read or saved")
                                    .arg(kMaxStoreBytes));
        return;
    }
    original_ = *bytes;
    ini::Parsed parsed = ini::parse(utf8Text(original_, &narrow_));
    sections_ = std::move(parsed.sections);
    if (!parsed.ok) {
        state_ = State::Unparsable;
        report(reportedFormat_, QStringLiteral("does not parse; it is left as it is and settings "
                                               "are not saved until it is mended"));
        return;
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
}

void IniFileStore::syncIfChanged() {
    // One stat when nobody changed the file, so reading at the hotkey's rate stays cheap while
    // a change made by another copy of the program is seen at the next read.
    if (path_.isEmpty()) return;
    const FileStamp now = fileStamp(encodedPath_);
    if (seenValid_ && now == seen_) return;
    load();
}

std::optional<QString> IniFileStore::read(const QString& section, const QString& key) {
    syncIfChanged();
    const auto s = sections_.constFind(section);
    if (s == sections_.cend()) return std::nullopt;
    const auto k = s->constFind(key);
    if (k == s->cend()) return std::nullopt;
    return *k;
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
    // Looked at again under the lock: what another copy saved a moment ago is kept.
    syncIfChanged();
    if (state_ != State::Loaded && state_ != State::Absent) return false;
    if (narrow_ && !keepOriginal()) return false;
    ini::Sections next = sections_;
    for (const StoreWrite& w : writes)
        next[w.section].insert(w.key, w.value);
    const QByteArray bytes = ini::serialize(next);
    QString error;
    if (!replaceRegularFile(path_, bytes, &error)) {
        report(reportedAccess_,
               QStringLiteral("cannot be written (%1); settings are not saved").arg(error));
        return false;
    }
    sections_ = std::move(next);
    original_ = bytes;
    narrow_ = false;
    state_ = State::Loaded;
    seen_ = fileStamp(encodedPath_);
    seenValid_ = true;
    reportedLock_ = false;
    return true;
}

bool IniFileStore::keepOriginal() {
    for (int n = 0; n < 10; ++n) {
        const QString name =
            path_ + QStringLiteral(".orig") + (n ? QStringLiteral(".%1").arg(n) : QString());
        QFile file(name);
        // Made new, never through what is there, and for the owner alone, as a save's
        // temporary is: the store itself may be private.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            const bool ok = file.write(original_) == original_.size() && file.flush();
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
        const auto kept = readRegularFile(name, original_.size() + 1);
        if (kept && *kept == original_) return true;
    }
    report(reportedOriginal_, QStringLiteral("holds text that is not UTF-8 and its original "
                                             "bytes cannot be kept beside it; it is not "
                                             "rewritten"));
    return false;
}

void IniFileStore::removeStaleTemporaries() {
    // Named as the save names them, in the folder of the file it replaces.
    const QFileInfo link(path_);
    const QFileInfo target(link.isSymLink() ? link.canonicalFilePath() : path_);
    if (target.fileName().isEmpty()) return;
    QLockFile lock(path_ + QStringLiteral(".lock"));
    if (!lock.tryLock(0)) return; // a copy saving right now may be writing one
    const QString prefix = target.fileName() + QLatin1Char('.');
    const QDateTime stale = QDateTime::currentDateTimeUtc().addSecs(-kStaleTemporarySeconds);
    const QDir folder = target.absoluteDir();
    for (const QFileInfo& entry :
         folder.entryInfoList({prefix + QStringLiteral("*")}, QDir::Files | QDir::Hidden)) {
        if (isSaveTemporaryName(entry.fileName().mid(prefix.size())) && !entry.isSymLink() &&
            entry.ownerId() == QFileInfo(folder.absolutePath()).ownerId() &&
            entry.lastModified().toUTC() < stale)
            QFile::remove(entry.absoluteFilePath());
    }
}

} // namespace kb
