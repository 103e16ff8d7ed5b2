#include "app/module1.h"
#include "app/startup_window.h"
#include "base/command_line.h"
#include "base/settings_store.h"
#include "platform/platform.h"
#include "platform/running_copy.h"
#include "platform/user_store.h"
#include "resources/resources.h"
#include "ui/dialog_language.h"
#include "ui/ui_fonts.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    // Before its first line the program has already run for as long as its processor time
    // says (the libraries' loading, most of it): at least that much of the splash has passed.
    const qint64 ageAtMain = qint64(std::clock()) * 1000 / CLOCKS_PER_SEC;
    QElapsedTimer sinceMain;
    sinceMain.start();
    // Answered before anything looks for a display or a running copy, so both work from any
    // terminal and never start or raise a bar.
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::string refused;
    switch (kb::commandLineRequest(arguments, &refused)) {
    case kb::CommandLineRequest::Help:
        std::fputs(kb::commandLineHelp().c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case kb::CommandLineRequest::Version:
        std::fputs(kb::commandLineVersion(KB_VERSION).c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case kb::CommandLineRequest::Refused:
        std::fputs(kb::commandLineRefusal(refused).c_str(), stderr);
        return 2;
    case kb::CommandLineRequest::RunBar:
        break;
    }
    std::string why;
    if (!kb::displayAvailable(&why)) {
        std::fprintf(stderr, "kestrelbar: %s\n", why.c_str());
        return 1;
    }
    std::string note;
    const bool canRun = kb::prepareSession(&note);
    if (!note.empty()) std::fprintf(stderr, "kestrelbar: %s\n", note.c_str());
    if (!canRun) return 1;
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
    kb::SettingsStore store(kb::openUserStore());
    kb::Module1 module(services, store);
    module.ProgramAge = [ageAtMain, sinceMain] { return ageAtMain + sinceMain.elapsed(); };

    // Creating the start-up window runs its load steps (the skin, which creates the bar
    // hidden); its timers then show the icon and the bar.
    module.form2()->showSplash();
    return application.exec();
}
