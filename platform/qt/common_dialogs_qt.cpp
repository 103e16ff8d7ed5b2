#include "platform/qt/common_dialogs_qt.h"

#include "platform/qt/file_type_filter_qt.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>

namespace kb {

std::optional<QString> QtCommonDialogs::openFile(QWidget* owner, const QString& filter) {
    QFileDialog dialog(owner);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Which files show is the proxy's choice: "*.*" and programs mean something else here than
    // name patterns can say. Proxies work only in Qt's own dialog, not a desktop's.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    const QList<FileType> types = parseFileTypes(filter);
    QStringList names;
    for (const FileType& type : types)
        names << type.description + QStringLiteral(" (*)"); // the " (*)" part is not shown
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setNameFilters(names);
    auto* proxy = new FileTypeFilter(&dialog);
    if (!types.isEmpty()) proxy->setFileType(types.first());
    dialog.setProxyModel(proxy);
    // The dialog names the type chosen by the text its list shows, the description alone.
    QObject::connect(&dialog, &QFileDialog::filterSelected, proxy, [&](const QString& selected) {
        for (qsizetype i = 0; i < types.size(); ++i) {
            if (selected == names.at(i) || selected == types.at(i).description) {
                proxy->setFileType(types.at(i));
                return;
            }
        }
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

QString QtCommonDialogs::browseFolder(QWidget* owner, const QString& title) {
    // The top of the user's own files, where a skin folder would be made.
    QString dir = QFileDialog::getExistingDirectory(owner, title, QDir::homePath());
    return QDir::toNativeSeparators(dir);
}

std::optional<std::uint32_t> QtCommonDialogs::chooseColour(QWidget* owner, std::uint32_t initial) {
    QColor start(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF);
    QColorDialog dialog(start, owner);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    QColor c = dialog.selectedColor();
    return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
           (static_cast<std::uint32_t>(c.blue()) << 16);
}

} // namespace kb
