#include "app/module1.h"
#include "app/startup_window.h"
#include "base/settings_store.h"
#include "platform/platform.h"
#include "platform/running_copy.h"
#include "resources/resources.h"
#include "ui/dialog_language.h"
#include "ui/ui_fonts.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    std::string why;
    if (!kb::displayAvailable(&why)) {
        std::fprintf(stderr, "kestrelbar: %s\n", why.c_str());
        return 1;
    }
    const std::string note = kb::prepareSession();
    if (!note.empty()) std::fprintf(stderr, "kestrelbar: %s\n", note.c_str());
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrelbar"));
    QApplication::setOrganizationName(QStringLiteral("Kestrelbar"));
    // The start-up window stays hidden for the whole run and the bar may be hidden too: the
    // program ends only through the menu's Exit or a close request from outside.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setFont(kb::defaultUiFont());
    QApplication::setWindowIcon(kb::programIcon());
    kb::installDialogLanguage();

    kb::NativePlatform native;
    const kb::Platform services = native.services();
    // A start while the bar already runs here hands over to that copy: one bar, one icon, one
    // hotkey watcher writing the store.
    switch (services.runningCopy->claim()) {
    case kb::RunningCopy::Claim::First:
        break;
    case kb::RunningCopy::Claim::HandedOver:
        return 0;
    case kb::RunningCopy::Claim::NoAnswer:
        std::fprintf(stderr, "kestrelbar: already running here, but that copy does not answer\n");
        return 1;
    }
    kb::SettingsStore store;
    kb::Module1 module(services, store);

    // Creating the start-up window runs its load steps (the skin, which creates the bar
    // hidden); its timers then show the icon and the bar.
    module.form2()->showSplash();
    return application.exec();
}
