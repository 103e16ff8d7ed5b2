#pragma once

#include "platform/profile_strings.h"

namespace kb {

// The profile functions' rules by the program's own reader (formats/ini_reader), for systems
// that have no such functions.
class IniProfileStrings : public ProfileStrings {
public:
    QString read(const QString& file, const QString& section, const QString& key) override;
};

} // namespace kb
