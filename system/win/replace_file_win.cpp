/*
 * Replaces a file's contents by writing a temporary file beside it and moving that over the
 * target. The old file is examined through a handle that is closed again before anything is
 * written. The new file's handle must be closed before the move, and a failure in writing,
 * flushing or moving deletes the temporary file.
 */
#include "system/replace_file.h"

#include "system/win/wide_text_win.h"

#include <QDir>
#include <QFileInfo>

namespace kb {

namespace {

bool fail(QString* error, const QString& why) {
    if (error) *error = why;
    return false;
}

bool writeAll(HANDLE h, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        DWORD written = 0;
        // WriteFile counts in a 32-bit DWORD, so a larger array goes out in pieces of at most 1
        // GiB: 2.5 GiB takes chunks of 1, 1 and 0.5 GiB.
        const DWORD chunk = DWORD(qMin<qsizetype>(left, 1 << 30));
        if (!WriteFile(h, p, chunk, &written, nullptr) || written == 0) return false;
        p += written;
        left -= written;
    }
    return true;
}

} // namespace

bool replaceRegularFile(const QString& path, const QByteArray& bytes, QString* error) {
    const std::optional<QString> resolved = replaceTarget(path);
    if (!resolved) return fail(error, QStringLiteral("its links go round in a loop"));
    const QString& target = *resolved;
    const QString native = QDir::toNativeSeparators(target);
    // What is there now, examined on a handle that reads nothing.
    HANDLE old = CreateFileW(wide(native), FILE_READ_ATTRIBUTES,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (old != INVALID_HANDLE_VALUE) {
        BY_HANDLE_FILE_INFORMATION info{};
        const bool disk = GetFileType(old) == FILE_TYPE_DISK;
        const bool ok = GetFileInformationByHandle(old, &info);
        CloseHandle(old);
        if (!ok) return fail(error, lastErrorText());
        // A folder is on a disk as well, and the backup flag lets it open, so its attribute has to
        // be checked too.
        if (!disk || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            return fail(error, QStringLiteral("it is not a regular file"));
    } else if (const DWORD e = GetLastError(); e != ERROR_FILE_NOT_FOUND) {
        return fail(error, lastErrorText(e));
    }
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder)) return fail(error, QStringLiteral("its folder cannot be made"));

    QString temporary;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = QDir::toNativeSeparators(replaceTemporaryName(target));
        // Share mode 0 keeps others from opening the file while it is written, and CREATE_NEW
        // fails on a name already taken, which sends the loop on to another one.
        h = CreateFileW(wide(temporary), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            return fail(error, lastErrorText());
    }
    if (h == INVALID_HANDLE_VALUE)
        return fail(error, QStringLiteral("no temporary file could be made beside it"));
    bool ok = writeAll(h, bytes) && FlushFileBuffers(h);
    // The error text is taken before CloseHandle, which could overwrite the thread's last error.
    QString why = ok ? QString() : lastErrorText();
    // With no sharing allowed, the move below would fail while this handle is open.
    CloseHandle(h);
    // The rename itself reaches the disk before the call returns.
    if (ok && !MoveFileExW(wide(temporary), wide(native),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ok = false;
        why = lastErrorText();
    }
    if (!ok) {
        DeleteFileW(wide(temporary));
        return fail(error, why);
    }
    return true;
}

} // namespace kb
