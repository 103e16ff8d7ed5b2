/*
 * Turns the program's arguments into a request to run the bar, show the help, show the version or
 * refuse, and builds the texts that go with the last three. Nothing is printed here and the
 * program is not ended; the caller gets values and strings. Arguments are judged from left to
 * right and the first deciding one wins, so an unknown option before --help is still refused.
 */
#include "base/command_line.h"

namespace kb {

namespace {

constexpr std::string_view kUsage = "Usage: kestrelbar [-h | --help | --version]\n";

} // namespace

CommandLineRequest commandLineRequest(const std::vector<std::string_view>& arguments,
                                      std::string* problem) {
    // A null `problem` only drops the message; the result is Refused either way. The message has
    // no line break, since commandLineRefusal adds one before the usage line.
    auto refuse = [problem](std::string line) {
        if (problem) *problem = std::move(line);
        return CommandLineRequest::Refused;
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // Whatever follows is not looked at: "-- --help" runs the bar.
        if (argument == "--") break;
        if (argument == "-h" || argument == "--help") return CommandLineRequest::Help;
        if (argument == "--version") return CommandLineRequest::Version;
        if (argument == "-session" || argument == "--session") {
            if (i + 1 == arguments.size())
                return refuse("kestrelbar: option " + std::string(argument) + " needs a value");
            // Skipped unread, so in "-session --help" the second word counts as the id and the bar
            // runs.
            ++i; // the session's id, Qt's to read
            continue;
        }
        // A lone "-" is no option, by convention.
        if (argument.size() > 1 && argument.front() == '-')
            return refuse("kestrelbar: unknown option " + std::string(argument));
    }
    // Reached as well with no arguments, or with only plain words, a lone "-" or empty strings.
    return CommandLineRequest::RunBar;
}

std::string commandLineHelp() {
    return std::string(kUsage) +
           "\n"
           "Starts Kestrelbar, a tiny launcher bar with a Japanese user interface: 20 pages\n"
           "of 40 coloured buttons, each opening a program, document, folder or address. The\n"
           "hotkey (Ctrl+M at first) and the notification-area icon call the bar up. Started\n"
           "while the bar already runs on this display, it brings that bar to the front and\n"
           "ends.\n"
           "\n"
           "  -h, --help  show this text and end\n"
           "  --version   show the version and end\n"
           "\n"
           "Any other option is refused (status 2, no bar), Qt's own included: instead of\n"
           "-platform or -display set QT_QPA_PLATFORM or DISPLAY. Only -session ID, which a\n"
           "session manager passes when it restores the bar, goes through to Qt. Arguments\n"
           "that are not options are ignored.\n"
           "\n"
           "Settings are kept in $XDG_CONFIG_HOME/Kestrelbar/Kestrelbar.conf (usually\n"
           "~/.config/Kestrelbar/Kestrelbar.conf). The help document opens from the bar's\n"
           "menu (ヘルプ); see also kestrelbar(1).\n";
}

std::string commandLineVersion(std::string_view version) {
    return "kestrelbar " + std::string(version) + "\n";
}

std::string commandLineRefusal(std::string_view problem) {
    return std::string(problem) + "\n" + std::string(kUsage);
}

} // namespace kb
