// Any file named *.desktop can be put on a button, so its parser and Exec splitter must take
// whatever bytes they are given: no crash, no hang, and a launch plan only with a program.
#include "formats/desktop_exec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Translated names picked for a locale with every part.
    const std::optional<kb::DesktopEntry> entry =
        kb::parseDesktopEntry(text, nullptr, {QStringLiteral("ja_JP.UTF-8@mod")});
    if (!entry) return 0;
    const kb::ExecutableLookup everything = [](const QString& p) {
        return QStringLiteral("/usr/bin/") + p;
    };
    const std::optional<kb::DesktopLaunch> launch = kb::planDesktopLaunch(
        *entry, QStringLiteral("/e.desktop"), QStringLiteral("/"), everything);
    if (launch && launch->program.isEmpty()) std::abort();
    return 0;
}
