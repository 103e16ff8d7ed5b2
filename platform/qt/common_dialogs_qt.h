/*
 * Declares the file, folder and colour dialogs built on Qt; an empty optional means the user chose
 * nothing.
 */
#pragma once

#include "platform/common_dialogs.h"

namespace kb {

class QtCommonDialogs : public CommonDialogs {
public:
    std::optional<QString> openFile(QWidget* owner, const QString& filter) override;
    QString browseFolder(QWidget* owner, const QString& title) override;
    std::optional<std::uint32_t> chooseColour(QWidget* owner, std::uint32_t initial) override;
};

} // namespace kb
