#pragma once

namespace kb {

// Texts that more than one window shows.
inline constexpr char kProgramVersionText[] = "Version 1.00";
inline constexpr char kCopyrightLine[] = "(C) 2026 Kestrelbar developers";

} // namespace kb
