#pragma once

#include <QString>
#include <memory>

class QSettings;

namespace kb {

// The per-user settings store of application "Kestrelbar": sections of text values. Every
// write goes to disk at once and every read first picks up what another process wrote, so
// several running copies share one store, the last write winning. Nothing is cached here.
class SettingsStore {
public:
    // The native store of the current user (on Linux $XDG_CONFIG_HOME/Kestrelbar/Kestrelbar.conf).
    SettingsStore();
    // A store kept in the given file, in the same format (tests, benchmarks).
    explicit SettingsStore(const QString& filePath);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The stored text; the default (empty when not given) when the key is missing. A key that
    // holds the empty text is not missing.
    QString read(const QString& section, const QString& key, const QString& fallback = {});
    QString read(const QString& section, const QString& key, int fallback);
    void write(const QString& section, const QString& key, const QString& value);

    QString filePath() const;

private:
    void checkStatus(const char* what);
    std::unique_ptr<QSettings> settings_;
    bool reported_ = false;
};

} // namespace kb
