#include "platform/linux/session_bus_probe_linux.h"

#include "platform/linux/bus_connect_in_child_linux.h"
#include "platform/linux/bus_handshake_linux.h"

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace kb {

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kUnix[] = "unix:";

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

// The socket of one "unix:" entry that a client can connect to.
std::optional<UnixAddress> unixAddress(const std::string& entry) {
    std::size_t at = sizeof kUnix - 1;
    while (at <= entry.size()) {
        std::size_t end = entry.find(',', at);
        if (end == std::string::npos) end = entry.size();
        const std::string pair = entry.substr(at, end - at);
        const std::size_t eq = pair.find('=');
        if (eq != std::string::npos) {
            const std::string key = pair.substr(0, eq);
            const std::string value = unescaped(pair.substr(eq + 1));
            if (key == "path" || key == "abstract") return UnixAddress{value, key == "abstract"};
            if (key == "runtime" && value == "yes") {
                const char* dir = std::getenv("XDG_RUNTIME_DIR");
                if (!dir || !*dir) return std::nullopt;
                return UnixAddress{std::string(dir) + "/bus", false};
            }
        }
        at = end + 1;
    }
    return std::nullopt; // "dir=" and "tmpdir=" are for daemons: the library skips them too
}

BusProbe meaning(Handshake handshake) {
    switch (handshake) {
    case Handshake::Greeted:
        return BusProbe::Answers;
    case Handshake::TimedOut:
        return BusProbe::Silent;
    case Handshake::Refused:
    case Handshake::NotFollowed:
        break;
    }
    return BusProbe::Unknown;
}

BusProbe meaning(ChildConnect connect) {
    switch (connect) {
    case ChildConnect::Connected:
        return BusProbe::Answers;
    case ChildConnect::TimedOut:
        return BusProbe::Silent;
    case ChildConnect::Failed:
        break;
    }
    return BusProbe::Unknown;
}

// Connects and logs in; nothing when the socket cannot be reached (the library then tries the
// next entry).
std::optional<Handshake> knock(const UnixAddress& where, Clock::time_point deadline) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t room = sizeof address.sun_path - (where.abstract ? 1 : 0) - 1;
    if (where.name.empty() || where.name.size() > room) return std::nullopt;
    std::memcpy(address.sun_path + (where.abstract ? 1 : 0), where.name.data(), where.name.size());
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + (where.abstract ? 1 : 0) +
                               where.name.size() + (where.abstract ? 0 : 1));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return std::nullopt;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
        // A listening socket whose queue is full: its daemon takes no connection either.
        const bool full = errno == EAGAIN;
        ::close(fd);
        if (full) return Handshake::TimedOut;
        return std::nullopt;
    }
    const Handshake handshake = greetBus(fd, deadline);
    ::close(fd);
    return handshake;
}

} // namespace

BusProbe probeBus(const std::string& address, int milliseconds) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    // The library takes the first entry it can connect to; so does the probe.
    std::size_t at = 0;
    while (at < address.size()) {
        std::size_t end = address.find(';', at);
        if (end == std::string::npos) end = address.size();
        const std::string entry = address.substr(at, end - at);
        // Other transports, and logins other than the socket's credentials: the library, from
        // this entry on, in a child that can be given up.
        if (entry.rfind(kUnix, 0) != 0)
            return meaning(connectInChild(address.substr(at), deadline));
        if (const std::optional<UnixAddress> where = unixAddress(entry)) {
            if (const std::optional<Handshake> handshake = knock(*where, deadline)) {
                if (*handshake == Handshake::NotFollowed)
                    return meaning(connectInChild(address.substr(at), deadline));
                return meaning(*handshake);
            }
        }
        at = end + 1;
    }
    return BusProbe::Unknown;
}

} // namespace kb
