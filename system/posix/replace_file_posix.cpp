/*
 * Replaces a file's contents by writing a temporary file beside it and renaming that over the
 * target. The target is examined first, then its folder is made, and the bytes are written, synced
 * and closed before the rename. A failure up to the rename removes the temporary file and leaves
 * the old one in place.
 */
#include "system/replace_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kb {

namespace {

bool fail(QString* error, const QString& why) {
    if (error) *error = why;
    return false;
}

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// One write() may take fewer bytes than asked, so the pointer and the remainder advance by what
// was taken; a signal before any byte went out just repeats the call.
bool writeAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= n;
    }
    return true;
}

} // namespace

bool replaceRegularFile(const QString& path, const QByteArray& bytes, QString* error) {
    const std::optional<QString> resolved = replaceTarget(path);
    if (!resolved) return fail(error, QStringLiteral("its links go round in a loop"));
    const QString& target = *resolved;
    const QByteArray encoded = QFile::encodeName(target);
    // What is there now, examined on an open descriptor: opening never waits, even on a FIFO.
    bool exists = false;
    mode_t mode = 0;
    const int old = ::open(encoded.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (old >= 0) {
        struct stat st {};
        const bool ok = ::fstat(old, &st) == 0;
        ::close(old);
        if (!ok) return fail(error, systemError());
        if (!S_ISREG(st.st_mode)) return fail(error, QStringLiteral("it is not a regular file"));
        exists = true;
        // Drops the file type and keeps the permission, set-ID and sticky bits: 0100644 becomes
        // 0644.
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return fail(error, systemError());
    }
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder)) return fail(error, QStringLiteral("its folder cannot be made"));

    QByteArray temporary;
    int fd = -1;
    // O_EXCL fails on a name already present, and only that failure earns another random name.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = QFile::encodeName(replaceTemporaryName(target));
        // Nobody else can open it while it is written; a replaced file's own mode follows.
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                    0600);
        if (fd < 0 && errno != EEXIST) return fail(error, systemError());
    }
    if (fd < 0) return fail(error, QStringLiteral("no temporary file could be made beside it"));
    // The chain stops at the first step that fails, so errno is still that step's when the next
    // line reads it, before close() can change it.
    bool ok = (!exists || ::fchmod(fd, mode) == 0) && writeAll(fd, bytes) && ::fsync(fd) == 0;
    QString why = ok ? QString() : systemError();
    // Some file systems report a failed write only at close; an earlier error keeps its own text.
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = systemError();
    }
    if (ok && ::rename(temporary.constData(), encoded.constData()) != 0) {
        ok = false;
        why = systemError();
    }
    if (!ok) {
        ::unlink(temporary.constData());
        return fail(error, why);
    }
    // The rename itself reaches the disk only with the folder.
    const int dir =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place here, so a folder that cannot be opened or synced does not
    // turn the result into a failure.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace kb
