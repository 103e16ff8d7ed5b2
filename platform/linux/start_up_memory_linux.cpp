#include "platform/start_up_memory.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <malloc.h>
#include <sys/mman.h>

#include <utility>

namespace kb {

namespace {

bool isFontFile(QByteArrayView path) {
    static const char* const kSuffixes[] = {".ttf", ".otf", ".ttc",  ".otc",
                                            ".pfb", ".pfa", ".woff", ".woff2"};
    const QByteArray lower = path.toByteArray().toLower();
    for (const char* suffix : kSuffixes)
        if (lower.endsWith(suffix)) return true;
    return false;
}

// Read-only private mappings of font files that hold no page of their own: dropping their
// pages loses nothing, since the next touch maps the file's same page again. (A mapping
// with pages of its own, written once, would lose them.)
QList<std::pair<quintptr, quintptr>> fontMappings() {
    QList<std::pair<quintptr, quintptr>> found;
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly | QIODevice::Text)) return found;
    quintptr start = 0, end = 0;
    bool candidate = false;
    // The file's size reads as 0, so it is read to its end at once rather than line by line.
    const QByteArray text = smaps.readAll();
    for (qsizetype from = 0; from < text.size();) {
        qsizetype to = text.indexOf('\n', from);
        if (to < 0) to = text.size();
        const QByteArray line = text.sliced(from, to - from).trimmed();
        from = to + 1;
        const qsizetype dash = line.indexOf('-');
        const qsizetype space = line.indexOf(' ');
        if (dash > 0 && space > dash) {
            // "start-end perms offset device inode path", the path itself perhaps with blanks
            const qsizetype path = line.indexOf(" /");
            bool okStart = false, okEnd = false;
            start = line.left(dash).toULongLong(&okStart, 16);
            end = line.mid(dash + 1, space - dash - 1).toULongLong(&okEnd, 16);
            candidate = okStart && okEnd && end > start && line.mid(space + 1, 5) == "r--p " &&
                        path > 0 && isFontFile(QByteArrayView(line).sliced(path + 1));
        } else if (candidate && line.startsWith("Anonymous:")) {
            if (line.simplified() == "Anonymous: 0 kB") found.append({start, end});
            candidate = false;
        }
    }
    return found;
}

} // namespace

void releaseStartUpMemory() {
    for (const auto& [start, end] : fontMappings()) {
        madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
    }
    // Last, so that the heap the search itself used goes back too.
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace kb
