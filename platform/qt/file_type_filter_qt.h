#pragma once

#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QString>
#include <QStringList>

namespace kb {

// One entry of a "description|pattern|description|pattern" filter, read for this system:
// "*.*" is every file, as on Windows (here it would need a dot in the name), and a filter for
// "*.exe" stands for what counts as a program here: executable files and desktop entries,
// besides files that end in .exe.
struct FileType {
    QString description;
    QStringList patterns; // as given, separated by ';'
    bool programs = false;
};
QList<FileType> parseFileTypes(const QString& filter);

// Hides the files of a file dialog's QFileSystemModel that the selected type does not show;
// folders always show. The dialog's own name filter is left at "*" so that this decides.
class FileTypeFilter : public QSortFilterProxyModel {
public:
    explicit FileTypeFilter(QObject* parent = nullptr) : QSortFilterProxyModel(parent) {}
    void setFileType(const FileType& type);
    // Whether a file of that name and mode shows under the selected type.
    bool shows(const QString& fileName, bool executable) const;

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

private:
    FileType type_;
    QList<QRegularExpression> patterns_;
    bool everything_ = true;
};

} // namespace kb
