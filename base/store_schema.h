#pragma once

#include <QString>

namespace kb::schema {

// Every section, key and default of the settings store, named once. The store keeps texts;
// what a value means and how a bad one reads is decided where it is used.

// [Settings]: the bar and the options.
inline const QString kSettings = QStringLiteral("Settings");
inline const QString kWindowX = QStringLiteral("窓X"); // twips, written by 終了
inline const QString kWindowY = QStringLiteral("窓Y");
inline const QString kDefPage = QStringLiteral("DefPage"); // 1 to 20, written by 終了
inline const QString kFolder = QStringLiteral("Folder");   // the skin folder, ending in '/'
inline const QString kKey = QStringLiteral("Key");         // the hotkey's letter
inline const QString kUseCtrlKey = QStringLiteral("UseCtrlKey");
inline const QString kFunctionKey = QStringLiteral("FunctionKey"); // 0 none, 1 to 16
inline const QString kCheckInterval = QStringLiteral("CheckInterval");
inline const QString kFormTopMost = QStringLiteral("FormTopMost");

inline const QString kDefaultKey = QStringLiteral("M");
constexpr int kDefaultUseCtrlKey = 1;
constexpr int kDefaultFunctionKey = 0;
constexpr int kDefaultCheckInterval = 50; // milliseconds
constexpr int kDefaultFormTopMost = 0;
constexpr int kDefaultBtnColor = -1; // the button face

// [Page1] to [Page20]: the 40 buttons of a page, each key a prefix and the button's number, 1
// to 40.
inline const QString kAppName = QStringLiteral("AppName"); // the tip's name; empty: no tip
inline const QString kAppPath = QStringLiteral("AppPath"); // what a click opens
inline const QString kComment = QStringLiteral("Comment");
inline const QString kBtnColor = QStringLiteral("BtnColor"); // 0xBBGGRR, or a system colour

inline QString pageSection(int page) {
    return QStringLiteral("Page") + QString::number(page);
}
// A button's keys, by its number or by that number's decimal text as the button editor holds it.
inline QString appNameKey(const QString& number) {
    return kAppName + number;
}
inline QString appPathKey(const QString& number) {
    return kAppPath + number;
}
inline QString commentKey(const QString& number) {
    return kComment + number;
}
inline QString btnColorKey(const QString& number) {
    return kBtnColor + number;
}
inline QString appNameKey(int button) {
    return appNameKey(QString::number(button));
}
inline QString appPathKey(int button) {
    return appPathKey(QString::number(button));
}
inline QString commentKey(int button) {
    return commentKey(QString::number(button));
}
inline QString btnColorKey(int button) {
    return btnColorKey(QString::number(button));
}

} // namespace kb::schema
