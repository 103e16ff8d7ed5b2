#pragma once

#include <QString>

namespace kb {

// The folder for the user's settings by the XDG base-directory rules: $XDG_CONFIG_HOME when
// it is an absolute path (a relative one is ignored), else ".config" in the home folder. The
// home folder is $HOME when that is an absolute path, else the user's entry in the password
// database. Empty when there is no home folder at all.
QString userConfigFolder();

} // namespace kb
