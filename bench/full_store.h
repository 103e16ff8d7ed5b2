#pragma once

// The store at its full size for the benchmarks: 20 pages x 40 buttons x 4 keys, written in one
// go (one sync instead of 3,200) into the file a SettingsStore then reads. Paths and comments
// are as long as a user's real ones, so the file is about 330 KB, like a full store seen in use.
#include "app/module1.h"

#include <QSettings>
#include <QString>

inline void writeFullStore(const QString& file) {
    QSettings settings(file, QSettings::IniFormat);
    for (int page = 1; page <= 20; ++page) {
        const QString section = kb::Module1::PageSection(page) + QLatin1Char('/');
        for (int n = 1; n <= 40; ++n) {
            const QString num = QString::number(n);
            settings.setValue(
                section + QStringLiteral("AppName") + num,
                QStringLiteral("アプリケーション %1-%2（よく使う道具）").arg(page).arg(n));
            settings.setValue(
                section + QStringLiteral("AppPath") + num,
                QStringLiteral(
                    "/home/user/.local/share/applications/office-tools/program-%1-%2.desktop")
                    .arg(page)
                    .arg(n));
            settings.setValue(
                section + QStringLiteral("Comment") + num,
                QStringLiteral("一行目: よく使うプログラムを開きます %1\r\n"
                               "二行目: 右の設定ボタンから名前や色をいつでも変えられます\r\n"
                               "三行目: ファイルを落とすと置き換えます。色はそのまま残ります")
                    .arg(n));
            settings.setValue(section + QStringLiteral("BtnColor") + num,
                              QString::number(page * 1000 + n));
        }
    }
    settings.sync();
}
