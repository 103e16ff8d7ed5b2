#include "base/settings_store.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <cstdio>

namespace kb {

namespace {

QString keyPath(const QString& section, const QString& key) {
    return section + QLatin1Char('/') + key;
}

} // namespace

SettingsStore::SettingsStore() : native_(true) {
    open();
}

SettingsStore::SettingsStore(const QString& filePath) : path_(filePath) {
    open();
}

SettingsStore::~SettingsStore() = default;

void SettingsStore::open() {
    if (native_) {
        settings_ =
            std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                        QStringLiteral("Kestrelbar"), QStringLiteral("Kestrelbar"));
        path_ = settings_->fileName();
    } else {
        settings_ = std::make_unique<QSettings>(path_, QSettings::IniFormat);
    }
    encodedPath_ = QFile::encodeName(path_);
    seenValid_ = false;
    // The store is the user's own file: no organisation-wide or system-wide file is merged
    // into it, and every read has one file to check instead of four.
    settings_->setFallbacksEnabled(false);
}

QString SettingsStore::filePath() const {
    return path_;
}

QString SettingsStore::read(const QString& section, const QString& key, const QString& fallback) {
    syncIfChanged();
    QVariant v = settings_->value(keyPath(section, key));
    // QSettings parses a section at its first use, so a fault can show only now.
    checkStatus("read");
    if (!v.isValid()) return fallback;
    if (v.userType() == QMetaType::QStringList) // a hand-edited value with a bare comma
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

QString SettingsStore::read(const QString& section, const QString& key, int fallback) {
    return read(section, key, QString::number(fallback));
}

void SettingsStore::syncIfChanged() {
    // One stat when nobody changed the file, so reading at the hotkey's rate stays cheap while
    // a change made by another copy of the program is seen at the next read. QSettings would
    // do no more than look at the file's size and time here, at a few times the cost.
    const FileStamp now = fileStamp(encodedPath_);
    if (seenValid_ && now == seen_) return;
    settings_->sync();
    checkStatus("read");
    seen_ = now;
    seenValid_ = true;
}

bool SettingsStore::write(const QString& section, const QString& key, const QString& value) {
    if (!fileParses()) return false;
    settings_->setValue(keyPath(section, key), value);
    settings_->sync();
    const bool saved = settings_->status() == QSettings::NoError;
    checkStatus("write");
    seenValid_ = false; // the file is ours now; look again at the next read
    return saved;
}

bool SettingsStore::fileParses() {
    syncIfChanged(); // re-parses the file if it changed since the last look
    // The sync of a write parses every section and rewrites the file even when one fails, so
    // every section is parsed first (once for each version of the file).
    settings_->allKeys();
    checkStatus("read");
    if (!unparsable_) return true;
    QFileInfo info(path_);
    if (info.size() == badSize_ && info.lastModified() == badTime_) return false;
    // It changed on disk since it failed, and the sync above found no fault in it.
    unparsable_ = false;
    return true;
}

void SettingsStore::checkStatus(const char* what) {
    const QSettings::Status status = settings_->status();
    if (status == QSettings::NoError) return;
    if (status == QSettings::FormatError) {
        unparsable_ = true;
        QFileInfo info(path_);
        badSize_ = info.size();
        badTime_ = info.lastModified();
    }
    bool& reported = status == QSettings::AccessError ? reportedAccess_ : reportedFormat_;
    if (!reported) {
        reported = true;
        const char* why = status == QSettings::AccessError
                              ? "cannot be accessed; settings are not saved"
                              : "does not parse; it is left as it is and settings are not "
                                "saved until it is mended";
        std::fprintf(stderr, "kestrelbar: settings store %s (%s): %s\n", qPrintable(path_), what,
                     why);
    }
    // A QSettings keeps its first error for good, and a failed write would be retried at
    // every read: a fresh view tells the next fault from this one and drops what did not save.
    open();
}

} // namespace kb
