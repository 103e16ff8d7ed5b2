#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

namespace kb {

// The tip's text box: "最終更新日:" with the target's last-modification date in the short date
// format and its time in the long time format (a time of exactly midnight is left out), then
// CR LF and the comment. A path that names nothing gives the label with no date.
QString tipText(const std::optional<QDateTime>& lastModified, const QString& comment,
                const QLocale& locale = QLocale::system());

} // namespace kb
