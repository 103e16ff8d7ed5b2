#pragma once

#include "platform/file_stamp.h"

#include <QByteArray>
#include <QHash>
#include <QString>

namespace kb {

// The per-user settings store of application "Kestrelbar": sections of text values in
// QSettings' INI format. Every write goes to disk at once and every read first picks up what
// another process wrote, so several running copies share one store, the last write winning.
//
// The program opens the file itself and lets QSettings parse and write a private copy of it:
// QSettings opens its file by name (a FIFO put there blocks it for good), saves by renaming
// over whatever the name leads to (a device node included), and reads only UTF-8. So:
//  - only a regular file, or a link to one, is read or written, judged on the opened
//    descriptor; anything else is reported once and treated like a file that cannot be read;
//  - a byte-order mark at the start is dropped; a line that is not UTF-8 is read in the
//    system code page (932), and the file's original bytes are kept once beside it as
//    "<file>.orig" before it is first rewritten;
//  - a save waits a bounded time for the lock another copy holds; a value that could not be
//    saved (lock held, file unusable) stays in effect and is saved again with the next write;
//  - temporary copies left by a save that was killed are removed at start, and so are private
//    copies left by a copy of the program that was killed.
//
// A store that cannot be read or written is reported once on standard error with its file's
// path and the program goes on with what it could read. A file that does not parse (a
// hand-edited line without '=', a section header without ']', stray binary) is never written
// over, since rewriting it would drop every line that did not parse; writes are refused until
// the file changes on disk and parses again.
class SettingsStore {
public:
    // The current user's store, $XDG_CONFIG_HOME/Kestrelbar/Kestrelbar.conf. With no home
    // folder at all nothing is saved, and one line says so.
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
    void start();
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
    // Written but not yet in the file.
    QHash<QString, QString> pending_;
    // The file as the last load saw it; reads load only when it changed.
    FileStamp seen_;
    bool seenValid_ = false;
    bool reportedAccess_ = false;
    bool reportedFormat_ = false;
    bool reportedLock_ = false;
    bool reportedOriginal_ = false;
};

} // namespace kb
