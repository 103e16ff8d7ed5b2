#include "bar/tip_text.h"

namespace kb {

namespace {

// The locale's long time format without its time-zone field: the desktop's clock shows local
// time with no zone, and a time without a date has none to show.
QString longTimeFormat(const QLocale& locale) {
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (QChar c : format) {
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (!quoted && c == QLatin1Char('t')) continue;
        out += c;
    }
    return out.trimmed();
}

} // namespace

QString tipText(const std::optional<QDateTime>& lastModified, const QString& comment,
                const QLocale& locale) {
    QString line = QStringLiteral("最終更新日:");
    if (lastModified && lastModified->isValid()) {
        const QDate date = lastModified->date();
        const QTime time = lastModified->time();
        line += locale.toString(date, QLocale::ShortFormat);
        // Whole seconds, as the file time is shown: midnight is a time of 0:00:00.
        if (time.hour() != 0 || time.minute() != 0 || time.second() != 0)
            line += QLatin1Char(' ') + locale.toString(time, longTimeFormat(locale));
    }
    return line + QStringLiteral("\r\n") + comment;
}

} // namespace kb
