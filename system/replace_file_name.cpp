#include "system/replace_file.h"

#include <QFileInfo>
#include <QRandomGenerator>

namespace kb {

QString replaceTemporaryName(const QString& target) {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Both cases of letter always appear, so that what a killed save left is told from a
    // user's own "<file>.backup" when it is cleared away.
    for (;;) {
        QString suffix;
        for (int i = 0; i < kReplaceTemporarySuffix; ++i)
            suffix +=
                QLatin1Char(kChars[QRandomGenerator::global()->bounded(int(sizeof kChars - 1))]);
        if (suffix != suffix.toLower() && suffix != suffix.toUpper())
            return target + QLatin1Char('.') + suffix;
    }
}

std::optional<QString> replaceTarget(const QString& path) {
    const QFileInfo link(path);
    if (!link.isSymLink()) return path;
    QString target = link.canonicalFilePath();
    if (target.isEmpty()) return std::nullopt;
    return target;
}

} // namespace kb
