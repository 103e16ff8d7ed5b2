#pragma once

// The store at its full size for the benchmarks: 20 pages x 40 buttons x 4 keys, written in one
// go (one sync instead of 3,200) into the file a SettingsStore then reads.
#include "app/module1.h"

#include <QSettings>
#include <QString>

inline void writeFullStore(const QString& file) {
    QSettings settings(file, QSettings::IniFormat);
    for (int page = 1; page <= 20; ++page) {
        const QString section = kb::Module1::PageSection(page) + QLatin1Char('/');
        for (int n = 1; n <= 40; ++n) {
            const QString num = QString::number(n);
            settings.setValue(section + QStringLiteral("AppName") + num,
                              QStringLiteral("アプリケーション %1-%2").arg(page).arg(n));
            settings.setValue(section + QStringLiteral("AppPath") + num,
                              QStringLiteral("/usr/bin/program-%1-%2").arg(page).arg(n));
            settings.setValue(section + QStringLiteral("Comment") + num,
                              QStringLiteral("一行目\r\n二行目 %1").arg(n));
            settings.setValue(section + QStringLiteral("BtnColor") + num,
                              QString::number(page * 1000 + n));
        }
    }
    settings.sync();
}
