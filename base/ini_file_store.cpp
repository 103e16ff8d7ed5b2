#include "base/ini_file_store.h"

#include "platform/narrow_codepage.h"
#include "platform/open_regular.h"
#include "platform/replace_file.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSettings>

#include <cstdio>

namespace kb {

namespace {

// Far above any store the program writes (a full one is a few hundred kilobytes); a larger
// file is not the program's and is not rewritten.
constexpr qint64 kMaxStoreBytes = 64 * 1024 * 1024;

QString keyPath(const QString& section, const QString& key) {
    return section + QLatin1Char('/') + key;
}

// Well-formed UTF-8: no stray continuation byte, no overlong form, no surrogate, nothing past
// U+10FFFF.
bool isUtf8(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char b = *p++;
        if (b < 0x80) continue;
        int more = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            more = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            more = 2;
            if (b == 0xE0) low = 0xA0;
            if (b == 0xED) high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            more = 3;
            if (b == 0xF0) low = 0x90;
            if (b == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (end - p < more) return false;
        if (*p < low || *p > high) return false;
        for (int i = 1; i < more; ++i)
            if ((p[i] & 0xC0) != 0x80) return false;
        p += more;
    }
    return true;
}

// The file's text as UTF-8 for QSettings: a byte-order mark dropped, and each line that is not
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

// In the user's own runtime folder where there is one: nobody else can reach it there.
QString privateCopyName() {
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!QDir::isAbsolutePath(folder) || !QFileInfo(folder).isDir()) folder = QDir::tempPath();
    return folder + QStringLiteral("/kestrelbar-store-%1-%2.ini")
                        .arg(QCoreApplication::applicationPid())
                        .arg(QRandomGenerator::global()->generate64(), 0, 36);
}

} // namespace

IniFileStore::IniFileStore(const QString& filePath)
    : path_(filePath), encodedPath_(QFile::encodeName(filePath)), copyPath_(privateCopyName()) {
    removeStalePrivateCopies();
    if (!path_.isEmpty()) removeStaleTemporaries();
}

IniFileStore::~IniFileStore() = default;

void IniFileStore::removeStalePrivateCopies() {
    // A private copy lives for the moment of one parse; one still there a minute later (with
    // QSettings' lock and temporary file beside it) was left by a copy of the program that was
    // killed. Its time of change tells, since its modification time is set on purpose.
    const QFileInfo copy(copyPath_);
    const QDateTime stale = QDateTime::currentDateTimeUtc().addSecs(-kStaleTemporarySeconds);
    for (const QFileInfo& entry : copy.absoluteDir().entryInfoList(
             {QStringLiteral("kestrelbar-store-*")}, QDir::Files | QDir::Hidden | QDir::System)) {
        if (!entry.isSymLink() && entry.metadataChangeTime().toUTC() < stale)
            QFile::remove(entry.absoluteFilePath());
    }
}

void IniFileStore::report(bool& flag, const QString& why) {
    if (flag) return;
    flag = true;
    std::fprintf(stderr, "kestrelbar: settings store %s: %s\n", qPrintable(path_), qPrintable(why));
}

IniFileStore::Parsed IniFileStore::parse(const QByteArray& text,
                                         const QHash<QString, QString>& changes) {
    Parsed result;
    QFile copy(copyPath_);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        // Left by a run that was killed, or put there by somebody else: never written through.
        QFile::remove(copyPath_);
        copyPath_ = privateCopyName();
        copy.setFileName(copyPath_);
        if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return result;
    }
    copy.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // QSettings keeps what it parsed of a file by name and skips reading it again while its
    // size and time look the same: a time of our own counting makes every load a new file.
    const bool written = copy.write(text) == text.size() &&
                         copy.setFileTime(QDateTime::fromSecsSinceEpoch(++copyGeneration_),
                                          QFileDevice::FileModificationTime);
    copy.close();
    if (written) {
        QSettings settings(copyPath_, QSettings::IniFormat);
        // Parses every section, so a fault anywhere shows now.
        const QStringList keys = settings.allKeys();
        result.parses = settings.status() == QSettings::NoError;
        result.usable = true;
        if (result.parses && !changes.isEmpty()) {
            for (auto it = changes.cbegin(); it != changes.cend(); ++it)
                settings.setValue(it.key(), it.value());
            settings.sync();
            result.usable = settings.status() == QSettings::NoError;
        }
        // After a write the caller knows the values: the changes over what was loaded.
        for (const QString& key : changes.isEmpty() ? keys : QStringList()) {
            const QVariant v = settings.value(key);
            // A hand-edited value with a bare comma reads as a list.
            result.values.insert(key, v.userType() == QMetaType::QStringList
                                          ? v.toStringList().join(QLatin1Char(','))
                                          : v.toString());
        }
        if (result.usable && !changes.isEmpty()) {
            QFile out(copyPath_);
            result.usable = out.open(QIODevice::ReadOnly);
            result.bytes = out.readAll();
        }
    }
    QFile::remove(copyPath_);
    return result;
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
    text_.clear();
    values_.clear();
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
    text_ = utf8Text(original_, &narrow_);
    Parsed parsed = parse(text_, {});
    values_ = std::move(parsed.values);
    if (!parsed.usable) {
        state_ = State::Unusable;
        report(reportedAccess_, QStringLiteral("no private copy can be made in %1; settings are "
                                               "not read or saved")
                                    .arg(QFileInfo(copyPath_).absolutePath()));
    } else if (!parsed.parses) {
        state_ = State::Unparsable;
        report(reportedFormat_, QStringLiteral("does not parse; it is left as it is and settings "
                                               "are not saved until it is mended"));
    } else {
        state_ = State::Loaded;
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
    if (auto it = values_.constFind(keyPath(section, key)); it != values_.cend()) return *it;
    return std::nullopt;
}

bool IniFileStore::write(const QList<StoreWrite>& writes) {
    if (path_.isEmpty()) return false; // said at start
    QHash<QString, QString> changes;
    for (const StoreWrite& w : writes)
        changes.insert(keyPath(w.section, w.key), w.value);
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
    if (!seenValid_ || fileStamp(encodedPath_) != seen_) load();
    if (state_ == State::Unparsable || state_ == State::Unusable) return false;
    if (narrow_ && !keepOriginal()) return false;
    Parsed parsed = parse(text_, changes);
    QString error;
    if (!parsed.usable || !parsed.parses) {
        report(reportedAccess_, QStringLiteral("no private copy can be made in %1; settings are "
                                               "not saved")
                                    .arg(QFileInfo(copyPath_).absolutePath()));
        return false;
    }
    if (!replaceRegularFile(path_, parsed.bytes, &error)) {
        report(reportedAccess_,
               QStringLiteral("cannot be written (%1); settings are not saved").arg(error));
        return false;
    }
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        values_.insert(it.key(), it.value());
    text_ = original_ = parsed.bytes;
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
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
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
