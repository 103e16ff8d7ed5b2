#pragma once

#include <memory>
#include <string>

namespace kb {

class WindowSystem;
class Shell;
class KeyState;
class Tray;
class MessageBoxes;
class CommonDialogs;
class Help;
class FileFacts;
class Cursor;
class CloseRequests;
class RunningCopy;
class GlobalShortcut;
class FocusOwner;
class ProfileStrings;

// The platform services the program takes, one object each. The windows reach them through
// the application context, never directly.
struct Platform {
    WindowSystem* windows = nullptr;
    Shell* shell = nullptr;
    KeyState* keys = nullptr;
    Tray* tray = nullptr;
    MessageBoxes* boxes = nullptr;
    CommonDialogs* dialogs = nullptr;
    Help* help = nullptr;
    FileFacts* files = nullptr;
    Cursor* cursor = nullptr;
    CloseRequests* closeRequests = nullptr;
    RunningCopy* runningCopy = nullptr;
    // The desktop's own shortcut for the hotkey; null where the key watcher sees the keys.
    GlobalShortcut* shortcut = nullptr;
    FocusOwner* focus = nullptr;
    ProfileStrings* profiles = nullptr;
};

// Whether there is a display to show the windows on, checked before the toolkit starts (which
// aborts with a long message without one); `why` gets a one-line reason when there is none.
bool displayAvailable(std::string* why);

// Settles, before the toolkit starts, what it would otherwise choose badly on its own: the X11
// platform in a Wayland session that has an X server (unless the user chose a platform), and
// no session bus started on demand when there is none. `line` gets a line for standard error,
// or an empty text; false when the bar cannot run here at all.
bool prepareSession(std::string* line);
// Once the toolkit runs: takes what prepareSession() set for it out of the environment again,
// so that the programs the bar starts inherit the session as it was.
void settleSession();

// Owns the services of the desktop the program runs on, those of the system it was built for.
class NativePlatform {
public:
    NativePlatform();
    ~NativePlatform();
    NativePlatform(const NativePlatform&) = delete;
    NativePlatform& operator=(const NativePlatform&) = delete;
    Platform services() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace kb
