#include "app/module1.h"
#include "app/startup_window.h"
#include "base/settings_store.h"
#include "platform/platform.h"
#include "resources/resources.h"
#include "ui/ui_fonts.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    std::string why;
    if (!kb::displayAvailable(&why)) {
        std::fprintf(stderr, "kestrelbar: %s\n", why.c_str());
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrelbar"));
    QApplication::setOrganizationName(QStringLiteral("Kestrelbar"));
    // The start-up window stays hidden for the whole run and the bar may be hidden too: the
    // program ends only through the menu's Exit or a close request from outside.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setFont(kb::defaultUiFont());
    QApplication::setWindowIcon(kb::programIcon());

    kb::NativePlatform native;
    const kb::Platform services = native.services();
    kb::SettingsStore store;
    kb::Module1 module(services, store);

    // Creating the start-up window runs its load steps (the skin, which creates the bar
    // hidden); its timers then show the icon and the bar.
    module.form2()->showSplash();
    return application.exec();
}
