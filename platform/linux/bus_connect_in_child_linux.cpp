#include "platform/linux/bus_connect_in_child_linux.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kb {

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void connectAndReport(const std::string& address, Clock::time_point deadline,
                                   int report, pid_t parent) {
    // A child left waiting on a silent bus must not outlive a parent that was ended.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(1);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) ::dup2(null, STDERR_FILENO); // the library's complaints are the parent's to say
    const QDBusConnection bus = QDBusConnection::connectToBus(
        QString::fromStdString(address), QStringLiteral("kestrelbar-bus-probe"));
    // A call after Hello, as the probe of a local socket makes.
    bool answered = false;
    if (bus.isConnected()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        const QDBusMessage reply =
            bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                    QStringLiteral("/org/freedesktop/DBus"),
                                                    QStringLiteral("org.freedesktop.DBus"),
                                                    QStringLiteral("GetId")),
                     QDBus::Block, left > 0 ? static_cast<int>(left) : 1);
        answered = reply.type() == QDBusMessage::ReplyMessage;
    }
    const char answer = answered ? 'y' : 'n';
    [[maybe_unused]] const ssize_t n = ::write(report, &answer, 1);
    ::_exit(0); // nothing of the parent's (its buffers, its exit handlers) runs here
}

} // namespace

ChildConnect connectInChild(const std::string& address, Clock::time_point deadline) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return ChildConnect::Failed;
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        connectAndReport(address, deadline, fds[1], parent);
    }
    ::close(fds[1]);
    if (child < 0) {
        ::close(fds[0]);
        return ChildConnect::Failed;
    }
    ChildConnect result = ChildConnect::TimedOut;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd p{fds[0], POLLIN, 0};
        const int n = ::poll(&p, 1, left > 0 ? static_cast<int>(left) : 0);
        if (n < 0 && errno == EINTR) continue;
        if (n > 0) {
            char answer = 'n';
            result = ::read(fds[0], &answer, 1) == 1 && answer == 'y' ? ChildConnect::Connected
                                                                      : ChildConnect::Failed;
        }
        break;
    }
    ::close(fds[0]);
    if (result == ChildConnect::TimedOut) ::kill(child, SIGKILL);
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    return result;
}

} // namespace kb
