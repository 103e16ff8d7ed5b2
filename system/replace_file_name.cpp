#include "system/replace_file.h"

#include <QFileInfo>
#include <QRandomGenerator>

namespace kb {

namespace {

constexpr char kMark[] = ".~kb";
constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kRandomChars = 11;

int digitOf(QChar c) {
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) return c.unicode() - 'a';
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return c.unicode() - '0' + 26;
    return -1;
}

// The character that the random ones determine, weighted by place so that a swap shows too.
QChar checkOf(QStringView random) {
    int sum = 0;
    for (qsizetype i = 0; i < random.size(); ++i)
        sum += int(i + 1) * digitOf(random[i]);
    return QLatin1Char(kChars[sum % (sizeof kChars - 1)]);
}

} // namespace

QString replaceTemporaryName(const QString& target) {
    QString random;
    for (int i = 0; i < kRandomChars; ++i)
        random += QLatin1Char(kChars[QRandomGenerator::global()->bounded(int(sizeof kChars - 1))]);
    return target + QLatin1String(kMark) + random + checkOf(random);
}

bool isReplaceTemporaryName(const QString& target, const QString& fileName) {
    const QString prefix = QFileInfo(target).fileName() + QLatin1String(kMark);
    if (fileName.size() != prefix.size() + kRandomChars + 1 || !fileName.startsWith(prefix))
        return false;
    const QStringView random = QStringView(fileName).sliced(prefix.size(), kRandomChars);
    for (QChar c : random)
        if (digitOf(c) < 0) return false;
    return fileName.back() == checkOf(random);
}

std::optional<QString> replaceTarget(const QString& path) {
    const QFileInfo link(path);
    if (!link.isSymLink()) return path;
    const QString canonical = link.canonicalFilePath();
    if (!canonical.isEmpty()) return canonical;
    // A link to a file not made yet: the file is made where the links end, as an editor
    // saving through the link would make it.
    QString at = path;
    for (int hop = 0; hop < 40; ++hop) {
        const QFileInfo info(at);
        if (!info.isSymLink()) return info.exists() ? std::nullopt : std::optional(at);
        at = info.symLinkTarget();
        if (at.isEmpty()) return std::nullopt;
    }
    return std::nullopt;
}

} // namespace kb
