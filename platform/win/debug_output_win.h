#pragma once

namespace kb {

// When the program has no console and no standard error of its own (started from the Start
// menu or a shortcut), the lines it writes to standard error go to the system's debug output
// (OutputDebugString), where a debugger or a tool such as DebugView shows them. Anywhere else
// they stay where they are. Called once, early in main().
void sendStandardErrorToDebugOutput();

// Whether standard error has somewhere to go of its own: a console, a file, a pipe.
bool standardErrorIsSeen();

} // namespace kb
