#pragma once

// The four user actions that write the store, as the killed-writer test replays them: a
// button saved with 設定適用, the options saved with OK, the bar's place saved by 終了, and a
// file dropped on a button. Round r writes values that all carry r, so a reader can tell for
// every key which round it came from.
#include "base/button_record.h"
#include "base/settings_store.h"
#include "base/store_schema.h"

#include <QList>
#include <QRegularExpression>
#include <QString>

#include <array>
#include <optional>

namespace kb::rounds {

struct KeyAt {
    QString section;
    QString key;
};

struct Action {
    const char* name;
    QList<KeyAt> keys;
};

inline const QString kEditedPage = schema::pageSection(1);
inline const QString kEditedButton = QStringLiteral("1");
inline const QString kDropPage = schema::pageSection(2);
inline const QString kDropButton = QStringLiteral("7");

inline QList<KeyAt> buttonKeys(const QString& section, const QString& number) {
    return {{section, schema::kAppName + number},
            {section, schema::kAppPath + number},
            {section, schema::kComment + number},
            {section, schema::kBtnColor + number}};
}

// In the order the writer runs them.
inline const std::array<Action, 4>& actions() {
    static const std::array<Action, 4> all = {
        Action{"設定適用", buttonKeys(kEditedPage, kEditedButton)},
        Action{"OK",
               {{schema::kSettings, schema::kFolder},
                {schema::kSettings, schema::kKey},
                {schema::kSettings, schema::kUseCtrlKey},
                {schema::kSettings, schema::kFunctionKey},
                {schema::kSettings, schema::kCheckInterval},
                {schema::kSettings, schema::kFormTopMost}}},
        Action{"終了",
               {{schema::kSettings, schema::kWindowX},
                {schema::kSettings, schema::kWindowY},
                {schema::kSettings, schema::kDefPage}}},
        Action{"drop", buttonKeys(kDropPage, kDropButton)},
    };
    return all;
}

// The round a stored value was written in: the first number in it.
inline std::optional<long long> roundOf(const QString& value) {
    static const QRegularExpression digits(QStringLiteral("[0-9]+"));
    const QRegularExpressionMatch m = digits.match(value);
    if (!m.hasMatch()) return std::nullopt;
    return m.captured().toLongLong();
}

inline ButtonRecord buttonOfRound(long long r, const QString& what) {
    const QString n = QString::number(r);
    return {QStringLiteral("%1 %2").arg(what, n), QStringLiteral("/opt/round-%1/bin/tool").arg(n),
            QStringLiteral("%1 一行目\r\n二行目, \"引用\"").arg(n), static_cast<std::uint32_t>(r)};
}

// Round r of action `index`, written as the program writes it: a button through the editor's
// own save, the options and the place as one action each.
inline void runAction(SettingsStore& store, std::size_t index, long long r) {
    const QString n = QString::number(r);
    switch (index) {
    case 0:
        writeButtonRecord(store, kEditedPage, kEditedButton, buttonOfRound(r, "設定"));
        return;
    case 3:
        writeButtonRecord(store, kDropPage, kDropButton, buttonOfRound(r, "drop"));
        return;
    default: {
        StoreAction action(store);
        const QList<KeyAt>& keys = actions()[index].keys;
        for (qsizetype k = 0; k < keys.size(); ++k)
            store.write(keys[k].section, keys[k].key,
                        k == 0 && index == 1 ? QStringLiteral("/skins/%1/").arg(n) : n);
        return;
    }
    }
}

} // namespace kb::rounds
