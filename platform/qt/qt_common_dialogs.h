#pragma once

#include "platform/common_dialogs.h"

namespace kb {

class QtCommonDialogs : public CommonDialogs {
public:
    std::optional<QString> openFile(QWidget* owner, const QString& filter) override;
    QString browseFolder(QWidget* owner, const QString& title) override;
    std::optional<std::uint32_t> chooseColour(QWidget* owner, std::uint32_t initial) override;
};

// "desc|pattern|desc|pattern" as Qt's ";;"-separated name filters ("desc (pattern)").
QStringList qtNameFilters(const QString& filter);

} // namespace kb
