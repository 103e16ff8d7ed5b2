#pragma once

#include <QString>

namespace kb {

// One value of an INI-format information file (a skin's), read as the system's own profile
// functions read it: names matched without regard to case, blanks trimmed, one pair of
// quotation marks removed, the value cut at 254 bytes, only the first section of a name, the
// empty text for anything missing. Only a regular file is read.
class ProfileStrings {
public:
    virtual ~ProfileStrings() = default;
    virtual QString read(const QString& file, const QString& section, const QString& key) = 0;
};

} // namespace kb
