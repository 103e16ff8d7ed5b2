#pragma once

#include "platform/file_stamp.h"

#include <QDateTime>
#include <QString>
#include <memory>

class QSettings;

namespace kb {

// The per-user settings store of application "Kestrelbar": sections of text values. Every
// write goes to disk at once and every read first picks up what another process wrote, so
// several running copies share one store, the last write winning. Nothing is cached here.
//
// A store that cannot be read or written is reported once on standard error with its file's
// path and the program goes on with what it could read; what it writes then stays in effect
// until it ends, without reaching the disk. A file that does not parse (a
// hand-edited line without '=', a section header without ']', stray binary) is never written
// over, since rewriting it would drop every line that did not parse; writes are refused until
// the file changes on disk and parses again.
class SettingsStore {
public:
    // The native store of the current user (on Linux $XDG_CONFIG_HOME/Kestrelbar/Kestrelbar.conf).
    SettingsStore();
    // A store kept in the given file, in the same format (tests, benchmarks, helper programs).
    explicit SettingsStore(const QString& filePath);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The stored text; the default (empty when not given) when the key is missing. A key that
    // holds the empty text is not missing.
    QString read(const QString& section, const QString& key, const QString& fallback = {});
    QString read(const QString& section, const QString& key, int fallback);
    // Stores the text and syncs it to disk. Returns whether it reached the file; no caller of
    // the program needs to look.
    bool write(const QString& section, const QString& key, const QString& value);

    QString filePath() const;

private:
    void open();
    bool fileParses();
    void checkStatus(const char* what);
    std::unique_ptr<QSettings> settings_;
    void syncIfChanged();
    bool native_ = false;
    QString path_;
    QByteArray encodedPath_;
    // The file as the last sync saw it; reads sync only when it changed.
    FileStamp seen_;
    bool seenValid_ = false;
    // The file as it was when it failed to parse: writes wait for it to change.
    bool unparsable_ = false;
    qint64 badSize_ = -1;
    QDateTime badTime_;
    bool reportedAccess_ = false;
    bool reportedFormat_ = false;
};

} // namespace kb
