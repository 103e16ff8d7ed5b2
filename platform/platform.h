#pragma once

#include <memory>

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
class FocusOwner;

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
    FocusOwner* focus = nullptr;
};

// Whether there is a display to show the windows on, checked before the toolkit starts (which
// aborts with a long message without one); `why` gets a one-line reason when there is none.
bool displayAvailable(const char** why);

// Owns the services of the desktop the program runs on (X11 and Qt here).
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
