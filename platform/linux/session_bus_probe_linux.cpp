#include "platform/linux/session_bus_probe_linux.h"

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace kb {

namespace {

using Clock = std::chrono::steady_clock;

struct UnixAddress {
    std::string name;
    bool abstract = false;
};

// "%2f" and the like, as the address syntax escapes bytes.
std::string unescaped(const std::string& value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '%' && i + 2 < value.size()) {
            const std::string hex = value.substr(i + 1, 2);
            char* end = nullptr;
            const long byte = std::strtol(hex.c_str(), &end, 16);
            if (end == hex.c_str() + 2) {
                out += static_cast<char>(byte);
                i += 2;
                continue;
            }
        }
        out += value[i];
    }
    return out;
}

// The socket of one "unix:" entry, or nothing for other transports.
std::optional<UnixAddress> unixAddress(const std::string& entry) {
    constexpr char kUnix[] = "unix:";
    if (entry.rfind(kUnix, 0) != 0) return std::nullopt;
    std::size_t at = sizeof kUnix - 1;
    while (at <= entry.size()) {
        std::size_t end = entry.find(',', at);
        if (end == std::string::npos) end = entry.size();
        const std::string pair = entry.substr(at, end - at);
        const std::size_t eq = pair.find('=');
        if (eq != std::string::npos) {
            const std::string key = pair.substr(0, eq);
            if (key == "path" || key == "abstract")
                return UnixAddress{unescaped(pair.substr(eq + 1)), key == "abstract"};
        }
        at = end + 1;
    }
    return std::nullopt;
}

int msLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits for `events` on `fd` until the deadline; false when time ran out.
bool ready(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, msLeft(deadline));
        if (n > 0) return true;
        if (n == 0) return false;
        if (errno != EINTR) return true; // let the read or write say what went wrong
    }
}

BusProbe knock(const UnixAddress& where, Clock::time_point deadline) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t room = sizeof address.sun_path - (where.abstract ? 1 : 0) - 1;
    if (where.name.empty() || where.name.size() > room) return BusProbe::Unknown;
    std::memcpy(address.sun_path + (where.abstract ? 1 : 0), where.name.data(), where.name.size());
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + (where.abstract ? 1 : 0) +
                               where.name.size() + (where.abstract ? 0 : 1));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return BusProbe::Unknown;
    BusProbe result = BusProbe::Unknown;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
        // A listening socket whose queue is full: its daemon takes no connection either.
        if (errno == EAGAIN) result = BusProbe::Silent;
        ::close(fd);
        return result;
    }
    // The credentials byte, then the usual first request: the daemon answers it at once.
    std::string hello(1, '\0');
    hello += "AUTH EXTERNAL ";
    for (const char c : std::to_string(::getuid())) {
        static const char digits[] = "0123456789abcdef";
        hello += digits[(static_cast<unsigned char>(c) >> 4) & 0xf];
        hello += digits[static_cast<unsigned char>(c) & 0xf];
    }
    hello += "\r\n";
    std::size_t sent = 0;
    while (sent < hello.size()) {
        if (!ready(fd, POLLOUT, deadline)) {
            ::close(fd);
            return BusProbe::Silent;
        }
        const ssize_t n = ::send(fd, hello.data() + sent, hello.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            ::close(fd);
            return BusProbe::Unknown;
        }
        if (n > 0) sent += static_cast<std::size_t>(n);
    }
    result = BusProbe::Silent;
    while (ready(fd, POLLIN, deadline)) {
        char reply[256];
        const ssize_t n = ::recv(fd, reply, sizeof reply, 0);
        if (n > 0) {
            result = BusProbe::Answers; // any answer: the rest is the library's business
            break;
        }
        if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
            result = BusProbe::Unknown;
            break;
        }
    }
    ::close(fd);
    return result;
}

} // namespace

BusProbe probeBus(const std::string& address, int milliseconds) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    // The library takes the first entry it can connect to; so does the probe.
    std::size_t at = 0;
    while (at <= address.size()) {
        std::size_t end = address.find(';', at);
        if (end == std::string::npos) end = address.size();
        const std::optional<UnixAddress> where = unixAddress(address.substr(at, end - at));
        if (!where) return BusProbe::Unknown;
        const BusProbe result = knock(*where, deadline);
        if (result != BusProbe::Unknown) return result;
        at = end + 1;
    }
    return BusProbe::Unknown;
}

} // namespace kb
