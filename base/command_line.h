#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kb {

// The bar has no options of its own; it answers only the two questions every desktop program
// answers on a terminal, and ignores every other argument as it always has.
enum class CommandLineRequest {
    RunBar,
    Help,
    Version,
};

// `arguments` without the program's own name. The first of --help and --version wins; after
// "--" nothing counts as an option.
CommandLineRequest commandLineRequest(const std::vector<std::string_view>& arguments);

// The texts for standard output, each ending in a line feed.
std::string commandLineHelp();
std::string commandLineVersion(std::string_view version);

} // namespace kb
