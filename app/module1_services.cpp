#include "app/module1.h"
#include "bar/launcher_bar.h"
#include "base/store_schema.h"
#include "base/value_conv.h"
#include "platform/common_dialogs.h"
#include "platform/profile_strings.h"
#include "platform/shell.h"
#include "platform/window_system.h"

#include <QDir>

namespace kb {

void Module1::ShellOpen(const QString& path, QWidget* window) {
    // The launcher never sets the current directory itself: a program started from the bar
    // starts in whatever directory the process has now.
    platform_.shell->execute(window, QStringLiteral("open"), path, QDir::currentPath());
}

void Module1::SetTopMost(QWidget* window, std::int16_t mode) {
    if (!window) return;
    QRect rect = platform_.windows->windowRect(window);
    WindowSystem::Layer layer;
    if (mode == 1)
        layer = WindowSystem::Layer::TopMost;
    else if (mode == 0)
        layer = WindowSystem::Layer::NoTopMost;
    else
        return;
    platform_.windows->setWindowPos(window, layer, rect);
}

void Module1::BringToFront(QWidget* window) {
    // The bar brought forward (hotkey, Show, the tray icon) takes the keyboard, and remembers
    // whose it was.
    Form1* bar = existingForm1();
    if (bar && window == bar) bar->rememberFocusOwner();
    SetTopMost(window, 1);
    // A text that is no number counts as 0, like "0" itself.
    auto keepOnTop = strictNumber(
        ReadSetting(schema::kSettings, schema::kFormTopMost, schema::kDefaultFormTopMost));
    if (!keepOnTop || *keepOnTop == 0) SetTopMost(window, 0);
    if (bar && window == bar) bar->takeKeyboard();
}

QString Module1::PickFolder(QWidget* owner, const QString& title) {
    return platform_.dialogs->browseFolder(owner, title);
}

QString Module1::GetProfileText(const QString& section, const QString& key, const QString& file) {
    return platform_.profiles->read(file, section, key);
}

} // namespace kb
