/*
 * Turns a filter text into file types and decides, row by row, which files of a dialog's model
 * show. setFileType() compiles the chosen type's patterns once and has the rows filtered anew;
 * filterAcceptsRow() then lets folders through and leaves files to shows(), which goes by name and
 * mode.
 */
#include "platform/qt/file_type_filter_qt.h"

#include <QFileInfo>
#include <QFileSystemModel>

namespace kb {

QList<FileType> parseFileTypes(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QList<FileType> types;
    // A description with no pattern after it is dropped: "A|*.a|B" gives one type.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        FileType type;
        type.description = parts.at(i);
        for (const QString& p : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString pattern = p.trimmed();
            type.patterns << pattern;
            if (pattern.compare(QLatin1String("*.exe"), Qt::CaseInsensitive) == 0)
                type.programs = true;
        }
        types << type;
    }
    return types;
}

void FileTypeFilter::setFileType(const FileType& type) {
    type_ = type;
    patterns_.clear();
    everything_ = false;
    for (const QString& pattern : type.patterns) {
        if (pattern == QLatin1String("*") || pattern == QLatin1String("*.*")) {
            everything_ = true;
            continue;
        }
        // Windows matches names without regard to case.
        patterns_ << QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                                        QRegularExpression::CaseInsensitiveOption);
    }
    // The proxy remembers which rows it accepted, so without this the list would still show the
    // previous type's files.
    invalidateFilter();
}

bool FileTypeFilter::shows(const QString& fileName, bool executable) const {
    if (everything_) return true;
    // The converted wildcards are anchored to the whole name: "*.txt" does not match "a.txt.bak".
    for (const QRegularExpression& re : patterns_)
        if (re.match(fileName).hasMatch()) return true;
    return type_.programs &&
           (executable || fileName.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive));
}

bool FileTypeFilter::filterAcceptsRow(int row, const QModelIndex& parent) const {
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    // Rows of any other kind of source model pass unfiltered.
    if (!files) return true;
    const QModelIndex index = files->index(row, 0, parent);
    if (files->isDir(index)) return true;
    const QFileInfo info = files->fileInfo(index);
    return shows(info.fileName(), info.isExecutable());
}

} // namespace kb
