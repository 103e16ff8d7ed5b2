#include "platform/linux/desktop_session_linux.h"

#include "platform/linux/session_bus_probe_linux.h"
#include "platform/platform.h"

#include <QDBusConnection>
#include <QDir>
#include <QLibraryInfo>

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace kb {

namespace {

// What prepareSession() put into the environment for the toolkit alone, taken out again once
// the toolkit has read it so that the programs the bar starts see the user's own environment.
bool setPlatformPlugin = false;
bool setNoBusAddress = false;
std::optional<std::string> userBusAddress; // the user's own, to hand back once Qt settled
constexpr char kNoBusAddress[] = "disabled:";
// A bus that answers does so in a millisecond or two; one that has not after this long is
// taken to be stopped, and the start goes on without it.
constexpr int kBusAnswerMilliseconds = 600;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool xServerReachable() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XCloseDisplay(display);
    return true;
}

// Letters and digits stand for themselves, anything else as _ and two hex digits, so that
// different displays never share a name and every name is a valid bus name element.
QString busNameElement(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
            (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9'))) {
            out += c;
        } else {
            const QByteArray bytes = QString(c).toUtf8();
            for (const char b : bytes)
                out += QStringLiteral("_%1").arg(uchar(b), 2, 16, QLatin1Char('0'));
        }
    }
    return out;
}

// ":0.0" and ":0" (and "unix:0") are the same X display.
QString xDisplayKey(QString display) {
    const qsizetype colon = display.lastIndexOf(QLatin1Char(':'));
    if (colon < 0) return display;
    const qsizetype dot = display.indexOf(QLatin1Char('.'), colon);
    if (dot >= 0) display.truncate(dot);
    if (display.startsWith(QLatin1String("unix:"))) display.remove(0, 4);
    return display;
}

// The per-user bus of a systemd session, which the D-Bus library finds on its own.
bool userBusSocket() {
    const std::string dir = environment("XDG_RUNTIME_DIR");
    if (dir.empty()) return false;
    struct stat st {};
    return ::stat((dir + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode) &&
           st.st_uid == ::getuid();
}

// Without a session bus the D-Bus library falls back to "autolaunch:", which starts a
// dbus-daemon for the X display that outlives the program. An address of a transport that does
// not exist makes every connection fail at once instead; the library reads the address once,
// at the first connection, and keeps it.
void holdBackBusAutolaunch() {
    if (!environment("DBUS_SESSION_BUS_ADDRESS").empty() || userBusSocket()) return;
    setenv("DBUS_SESSION_BUS_ADDRESS", kNoBusAddress, 1);
    setNoBusAddress = true;
}

// A bus daemon that was stopped still takes connections, and the toolkit's first connection
// then waits for its greeting for good (the one-copy check never returns, SIGTERM is never
// read). Such a bus is treated as none for this run; programs the bar starts still get the
// user's address.
void holdBackSilentBus() {
    if (setNoBusAddress) return;
    const char* set = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string address = set && *set ? std::string(set)
                                : userBusSocket()
                                    ? "unix:path=" + environment("XDG_RUNTIME_DIR") + "/bus"
                                    : std::string();
    if (address.empty() || probeBus(address, kBusAnswerMilliseconds) != BusProbe::Silent) return;
    if (set) userBusAddress = std::string(set);
    setenv("DBUS_SESSION_BUS_ADDRESS", kNoBusAddress, 1);
    setNoBusAddress = true;
    std::fprintf(stderr,
                 "kestrelbar: the session bus at %s does not answer within %d ms: running "
                 "without it (a second start is not handed over, no icon through the bus)\n",
                 address.c_str(), kBusAnswerMilliseconds);
}

// Whether Qt can find its Wayland platform plugin (Debian's qt6-wayland), looked up where Qt
// looks: the folders of QT_QPA_PLATFORM_PLUGIN_PATH themselves, and platforms/ under each
// folder of QT_PLUGIN_PATH and under Qt's own plugin folder. Without it Qt aborts with a
// message that names neither the missing X server nor the package.
bool waylandPluginInstalled() {
    QStringList folders = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH")
                              .split(QDir::listSeparator(), Qt::SkipEmptyParts);
    const QStringList pluginRoots =
        qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts) +
        QStringList{QLibraryInfo::path(QLibraryInfo::PluginsPath)};
    for (const QString& root : pluginRoots)
        folders += root + QStringLiteral("/platforms");
    for (const QString& folder : folders) {
        if (!QDir(folder).entryList({QStringLiteral("libqwayland*.so")}, QDir::Files).isEmpty())
            return true;
    }
    return false;
}

} // namespace

bool waylandSession() {
    return qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

PluginChoice choosePlugin(const SessionFacts& facts, const std::function<bool()>& xReachable) {
    if (!facts.qpaPlatform.empty()) return PluginChoice::Leave;
    const bool wayland = facts.sessionType == "wayland" ||
                         (facts.sessionType != "x11" && !facts.waylandDisplay.empty());
    if (!wayland) return PluginChoice::Leave;
    if (!facts.display.empty() && xReachable()) return PluginChoice::Xcb;
    return PluginChoice::WaylandOnly;
}

QString runningCopyName(unsigned uid, const QString& platformName, const QString& display,
                        const QString& waylandDisplay) {
    QString where;
    if (platformName == QLatin1String("xcb"))
        where = xDisplayKey(display);
    else if (platformName.startsWith(QLatin1String("wayland"))) // also "wayland-egl"
        where = waylandDisplay.isEmpty() ? QStringLiteral("wayland-0") : waylandDisplay;
    else
        where = platformName;
    // Elements may not start with a digit: each gets a letter in front.
    return QStringLiteral("org.kestrelbar.Kestrelbar.u%1.d%2").arg(uid).arg(busNameElement(where));
}

bool prepareSession(std::string* line) {
    line->clear();
    holdBackBusAutolaunch();
    holdBackSilentBus();
    const SessionFacts facts{environment("QT_QPA_PLATFORM"), environment("XDG_SESSION_TYPE"),
                             environment("WAYLAND_DISPLAY"), environment("DISPLAY")};
    switch (choosePlugin(facts, xServerReachable)) {
    case PluginChoice::Xcb:
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setPlatformPlugin = true;
        return true;
    case PluginChoice::WaylandOnly:
        if (!waylandPluginInstalled()) {
            *line = "no X server (Xwayland) in this Wayland session, and no Wayland support "
                    "for Qt (package qt6-wayland) to run without one";
            return false;
        }
        setenv("QT_QPA_PLATFORM", "wayland", 1);
        setPlatformPlugin = true;
        // The hotkey's fate is the desktop portal's to tell: it reports when it offers none.
        *line = "no X server (Xwayland) in this Wayland session: the bar runs as a plain "
                "Wayland window, placed by the desktop and never kept on top";
        return true;
    case PluginChoice::Leave:
        break;
    }
    return true;
}

// Qt's threads run by now: the environment is changed through Qt, under its lock.
void settleSession() {
    if (setPlatformPlugin) {
        qunsetenv("QT_QPA_PLATFORM");
        setPlatformPlugin = false;
    }
    if (setNoBusAddress) {
        // The first connection fixes the address for the whole run; later ones, Qt's own
        // included, fail the same way without looking at the environment again.
        QDBusConnection::sessionBus();
        if (qgetenv("DBUS_SESSION_BUS_ADDRESS") == kNoBusAddress) {
            if (userBusAddress)
                qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray::fromStdString(*userBusAddress));
            else
                qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        }
        userBusAddress.reset();
        setNoBusAddress = false;
    }
}

} // namespace kb
