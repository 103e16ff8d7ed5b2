#pragma once

#include "platform/profile_strings.h"

namespace kb {

// The system's own profile reader, GetPrivateProfileStringA: the bytes it gives are in the
// system's ANSI code page, or UTF-8 where they are valid UTF-8 (a skin made elsewhere).
class WinProfileStrings : public ProfileStrings {
public:
    QString read(const QString& file, const QString& section, const QString& key) override;
};

} // namespace kb
