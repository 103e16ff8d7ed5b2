#include "platform/x11/launch_feedback_x11.h"

#include "platform/x11/connection_x11.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputEvent>
#include <QSysInfo>
#include <QTimer>

#include <X11/Xlib.h>
// Xlib names an event KeyPress too; this file means only Qt's.
#undef KeyPress

#include <cstring>
#include <utility>
#include <vector>

#include <unistd.h>

namespace kb {

namespace {

// The desktop's feedback would otherwise run until the window manager's own timeout when a
// program that promised to end it never does.
constexpr int kFeedbackLapseMs = 30000;

// Each message goes out in pieces of 20 bytes: an entry's Name of a megabyte would be some
// 50,000 client messages flooding every client on the server. The Name is only shown, so it is
// cut; a longer icon, class or path than any file name can be names nothing and is left out.
constexpr qsizetype kShownNameBytes = 256;
constexpr qsizetype kLongestValueBytes = 4096;

// The first `limit` bytes of `text` in UTF-8, never ending inside a character.
QByteArray utf8Prefix(const QString& text, qsizetype limit) {
    QByteArray bytes = text.toUtf8();
    if (bytes.size() <= limit) return bytes;
    qsizetype end = limit;
    while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80)
        --end;
    bytes.truncate(end);
    return bytes;
}

// A value in the messages' key=value syntax: always quoted, so spaces need no thought.
QByteArray quoted(const QByteArray& value) {
    QByteArray out = "\"";
    for (const char c : value) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

QByteArray message(const char* kind, const std::vector<std::pair<const char*, QString>>& pairs) {
    QByteArray text = kind;
    text += ':';
    for (const auto& [key, value] : pairs) {
        const QByteArray bytes =
            std::strcmp(key, "NAME") == 0 ? utf8Prefix(value, kShownNameBytes) : value.toUtf8();
        if (bytes.isEmpty() || bytes.size() > kLongestValueBytes) continue;
        text += ' ';
        text += key;
        text += '=';
        text += quoted(bytes);
    }
    return text;
}

// Broadcasts one message: 20 bytes a client message, the first of type _NET_STARTUP_INFO_BEGIN,
// the rest _NET_STARTUP_INFO, ended by a nul byte; a window of its own names the message.
void broadcast(Display* d, const QByteArray& text) {
    const Window root = DefaultRootWindow(d);
    XSetWindowAttributes attrs{};
    attrs.override_redirect = True;
    const Window sender = XCreateWindow(d, root, -100, -100, 1, 1, 0, CopyFromParent, InputOnly,
                                        CopyFromParent, CWOverrideRedirect, &attrs);
    const Atom begin = XInternAtom(d, "_NET_STARTUP_INFO_BEGIN", False);
    const Atom more = XInternAtom(d, "_NET_STARTUP_INFO", False);
    const QByteArray bytes = text + '\0';
    constexpr qsizetype kChunk = 20;
    for (qsizetype at = 0; at < bytes.size(); at += kChunk) {
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = sender;
        ev.xclient.message_type = at == 0 ? begin : more;
        ev.xclient.format = 8;
        std::memcpy(ev.xclient.data.b, bytes.constData() + at,
                    static_cast<size_t>(qMin(kChunk, bytes.size() - at)));
        XSendEvent(d, root, False, PropertyChangeMask, &ev);
    }
    XDestroyWindow(d, sender);
    XFlush(d);
}

void sendRemove(const QString& id) {
    if (Display* d = x11Display()) broadcast(d, message("remove", {{"ID", id}}));
}

} // namespace

X11LaunchFeedback::X11LaunchFeedback() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

bool X11LaunchFeedback::eventFilter(QObject* watched, QEvent* event) {
    // On X11 the toolkit stamps input events with the server's time of the event.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
        if (watched->isWindowType())
            lastUserTime_ =
                static_cast<unsigned long>(static_cast<QInputEvent*>(event)->timestamp());
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

LaunchFeedback::Ticket X11LaunchFeedback::announce(const Item& item) {
    Display* d = x11Display();
    if (!d) return {};
    flushQtConnection();
    const unsigned long time = lastUserTime_ ? lastUserTime_ : serverTime(d);
    // The "_TIME" part is how window managers read the launch's time out of the id.
    const QString id = QStringLiteral("kestrelbar-%1-%2-%3-%4_TIME%5")
                           .arg(getpid())
                           .arg(QSysInfo::machineHostName(), QFileInfo(item.program).fileName())
                           .arg(++launches_)
                           .arg(time);
    broadcast(d, message("new", {{"ID", id},
                                 {"NAME", item.name.isEmpty() ? item.program : item.name},
                                 {"SCREEN", QString::number(DefaultScreen(d))},
                                 {"BIN", QFileInfo(item.program).fileName()},
                                 {"ICON", item.icon},
                                 {"WMCLASS", item.wmClass},
                                 {"TIMESTAMP", QString::number(time)},
                                 {"APPLICATION_ID", item.applicationId}}));
    QTimer::singleShot(kFeedbackLapseMs, this, [id] { sendRemove(id); });
    Ticket ticket;
    ticket.startupId = id;
    // Through Xwayland the compositor takes the X11 startup id as its activation token too.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) ticket.activationToken = id;
    return ticket;
}

void X11LaunchFeedback::withdraw(const Ticket& ticket) {
    if (!ticket.startupId.isEmpty()) sendRemove(ticket.startupId);
}

} // namespace kb
