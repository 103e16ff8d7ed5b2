/*
 * Sorts the arguments into one of three requests and builds the two answer texts as strings,
 * printing nothing itself.
 */
#include "base/command_line.h"

namespace kb {

CommandLineRequest commandLineRequest(const std::vector<std::string_view>& arguments) {
    for (const std::string_view argument : arguments) {
        if (argument == "--") break;
        // Matches are exact, so "-h" or "--help=x" is passed over like an unknown word.
        if (argument == "--help") return CommandLineRequest::Help;
        if (argument == "--version") return CommandLineRequest::Version;
    }
    return CommandLineRequest::RunBar;
}

std::string commandLineHelp() {
    // The literals join into one string with line breaks set by hand, so a reworded line needs its
    // own "\n".
    return "Usage: kestrelbar [--help | --version]\n"
           "\n"
           "Starts Kestrelbar, a tiny launcher bar with a Japanese user interface: 20 pages\n"
           "of 40 coloured buttons, each opening a program, document, folder or address. The\n"
           "hotkey (Ctrl+M at first) and the notification-area icon call the bar up. Started\n"
           "while the bar already runs on this display, it brings that bar to the front and\n"
           "ends. Other arguments are ignored.\n"
           "\n"
           "  --help     show this text and end\n"
           "  --version  show the version and end\n"
           "\n"
           "Settings are kept in $XDG_CONFIG_HOME/Kestrelbar/Kestrelbar.conf (usually\n"
           "~/.config/Kestrelbar/Kestrelbar.conf). The help document opens from the bar's\n"
           "menu (ヘルプ); see also kestrelbar(1).\n";
}

// The view becomes a string first because a literal and a string_view do not join with +.
std::string commandLineVersion(std::string_view version) {
    return "kestrelbar " + std::string(version) + "\n";
}

} // namespace kb
