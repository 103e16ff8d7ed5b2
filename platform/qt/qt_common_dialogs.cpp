/*
 * Asks for files, folders and colours through Qt's dialogs and turns the answers into the
 * program's forms: paths with native separators, colours as one number. openFile() first has
 * qtNameFilters() rewrite the filter for Qt. Cancelling gives no value, or an empty path from
 * browseFolder().
 */
#include "platform/qt/qt_common_dialogs.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>

namespace kb {

QStringList qtNameFilters(const QString& filter) {
    QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the parentheses at the end of the description.
        QString desc = parts.at(i);
        // "Icons|*.ico;*.dll" becomes "Icons (*.ico *.dll)"; a description already ending in ")"
        // is kept, and Qt takes the patterns from its own parentheses.
        if (!desc.endsWith(QLatin1Char(')'))) desc += QStringLiteral(" (%1)").arg(patterns);
        result << desc;
    }
    return result;
}

std::optional<QString> QtCommonDialogs::openFile(QWidget* owner, const QString& filter) {
    QFileDialog dialog(owner);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(qtNameFilters(filter));
    // Leaves Qt free to use the desktop's own file dialog where there is one.
    dialog.setOption(QFileDialog::DontUseNativeDialog, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

QString QtCommonDialogs::browseFolder(QWidget* owner, const QString& title) {
    // The top of the user's own files, where a skin folder would be made.
    QString dir = QFileDialog::getExistingDirectory(owner, title, QDir::homePath());
    return QDir::toNativeSeparators(dir);
}

std::optional<std::uint32_t> QtCommonDialogs::chooseColour(QWidget* owner, std::uint32_t initial) {
    // Red is the lowest byte: 0x0000FF starts at pure red, 0xFF0000 at pure blue. The bits above
    // the third byte are ignored.
    QColor start(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF);
    QColorDialog dialog(start, owner);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    QColor c = dialog.selectedColor();
    return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
           (static_cast<std::uint32_t>(c.blue()) << 16);
}

} // namespace kb
