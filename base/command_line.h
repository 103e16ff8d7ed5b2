#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kb {

// The bar has no options of its own; it answers the two questions every desktop program
// answers on a terminal and refuses every other option, so that a mistyped one is seen.
enum class CommandLineRequest {
    RunBar,
    Help,
    Version,
    Refused,
};

// `arguments` without the program's own name, read in order: the first of -h, --help,
// --version and an option the program does not know decides. After "--" nothing counts as an
// option; arguments that are not options are ignored. The one option of Qt's own that is let
// through to Qt is -session ID (also --session), which a session manager passes when it
// restores the bar. For Refused, `problem` gets the line that names the option.
CommandLineRequest commandLineRequest(const std::vector<std::string_view>& arguments,
                                      std::string* problem = nullptr);

// The texts for standard output, each ending in a line feed.
std::string commandLineHelp();
std::string commandLineVersion(std::string_view version);
// For standard error after a refusal: the line naming the option, then the usage line.
std::string commandLineRefusal(std::string_view problem);

} // namespace kb
