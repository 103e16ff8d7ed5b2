#include "settings_store.h"

#include <QSettings>

#include <cstdio>

namespace kb {

namespace {

QString keyPath(const QString& section, const QString& key) {
    return section + QLatin1Char('/') + key;
}

} // namespace

SettingsStore::SettingsStore()
    : settings_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                            QStringLiteral("Kestrelbar"),
                                            QStringLiteral("Kestrelbar"))) {}

SettingsStore::SettingsStore(const QString& filePath)
    : settings_(std::make_unique<QSettings>(filePath, QSettings::IniFormat)) {}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::filePath() const { return settings_->fileName(); }

QString SettingsStore::read(const QString& section, const QString& key, const QString& fallback) {
    // sync() only stats the file when nobody changed it, so reading at the hotkey's rate stays
    // cheap while a change made by another copy of the program is seen at the next read.
    settings_->sync();
    checkStatus("read");
    QVariant v = settings_->value(keyPath(section, key));
    if (!v.isValid())
        return fallback;
    if (v.userType() == QMetaType::QStringList) // a hand-edited value with a bare comma
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

QString SettingsStore::read(const QString& section, const QString& key, int fallback) {
    return read(section, key, QString::number(fallback));
}

void SettingsStore::write(const QString& section, const QString& key, const QString& value) {
    settings_->setValue(keyPath(section, key), value);
    settings_->sync();
    checkStatus("write");
}

void SettingsStore::checkStatus(const char* what) {
    if (settings_->status() == QSettings::NoError || reported_)
        return;
    reported_ = true;
    const char* why = settings_->status() == QSettings::AccessError ? "cannot be accessed"
                                                                    : "is not in a readable form";
    std::fprintf(stderr, "kestrelbar: settings store %s (%s): %s\n",
                 qPrintable(settings_->fileName()), what, why);
}

} // namespace kb
