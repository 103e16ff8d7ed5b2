#include "settings_store.h"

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
    // The store is the user's own file: no organisation-wide or system-wide file is merged
    // into it, and every read has one file to check instead of four.
    settings_->setFallbacksEnabled(false);
}

QString SettingsStore::filePath() const {
    return path_;
}

QString SettingsStore::read(const QString& section, const QString& key, const QString& fallback) {
    // sync() only stats the file when nobody changed it, so reading at the hotkey's rate stays
    // cheap while a change made by another copy of the program is seen at the next read.
    settings_->sync();
    checkStatus("read");
    QVariant v = settings_->value(keyPath(section, key));
    if (!v.isValid()) return fallback;
    if (v.userType() == QMetaType::QStringList) // a hand-edited value with a bare comma
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

QString SettingsStore::read(const QString& section, const QString& key, int fallback) {
    return read(section, key, QString::number(fallback));
}

bool SettingsStore::write(const QString& section, const QString& key, const QString& value) {
    if (!fileParses()) return false;
    settings_->setValue(keyPath(section, key), value);
    settings_->sync();
    const bool saved = settings_->status() == QSettings::NoError;
    checkStatus("write");
    return saved;
}

bool SettingsStore::fileParses() {
    settings_->sync(); // re-parses the file if it changed since the last look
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
