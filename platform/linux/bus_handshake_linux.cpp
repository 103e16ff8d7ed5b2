#include "platform/linux/bus_handshake_linux.h"

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kb {

namespace {

using Clock = std::chrono::steady_clock;

// The replies awaited are some sixty bytes each; a bus that sends far more before them is
// not one to trust.
constexpr std::size_t kMostBeforeReply = 64 * 1024;

enum class Io { Done, Closed, TimedOut };

int msLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for `events` until the deadline; false when the time ran out.
bool ready(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, msLeft(deadline));
        if (n > 0) return true;
        if (n == 0) return false;
        if (errno != EINTR) return true; // the read or write says what went wrong
    }
}

Io sendAll(int fd, const std::string& bytes, Clock::time_point deadline) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        if (!ready(fd, POLLOUT, deadline)) return Io::TimedOut;
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0)
            sent += static_cast<std::size_t>(n);
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            return Io::Closed;
    }
    return Io::Done;
}

// Appends what has arrived to `in`, waiting for at least one byte.
Io receive(int fd, std::string& in, Clock::time_point deadline) {
    for (;;) {
        if (!ready(fd, POLLIN, deadline)) return Io::TimedOut;
        char chunk[512];
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            in.append(chunk, static_cast<std::size_t>(n));
            return Io::Done;
        }
        if (n == 0 || (errno != EAGAIN && errno != EINTR)) return Io::Closed;
    }
}

// What an exchange that did not go through means for the handshake.
std::optional<Handshake> failed(Io io) {
    switch (io) {
    case Io::Done:
        return std::nullopt;
    case Io::Closed:
        return Handshake::Refused;
    case Io::TimedOut:
        return Handshake::TimedOut;
    }
    return Handshake::Refused;
}

// Takes one line of the login exchange off `in`, reading more as needed.
Io receiveLine(int fd, std::string& in, std::string& line, Clock::time_point deadline) {
    std::size_t end;
    while ((end = in.find("\r\n")) == std::string::npos) {
        if (in.size() > kMostBeforeReply) return Io::Closed;
        if (const Io io = receive(fd, in, deadline); io != Io::Done) return io;
    }
    line = in.substr(0, end);
    in.erase(0, end + 2);
    return Io::Done;
}

std::string hex(const std::string& text) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        out += digits[(static_cast<unsigned char>(c) >> 4) & 0xf];
        out += digits[static_cast<unsigned char>(c) & 0xf];
    }
    return out;
}

void pad(std::string& message, std::size_t to) {
    while (message.size() % to != 0)
        message += '\0';
}

void putUint32(std::string& message, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) // little-endian, as the first byte of the message says
        message += static_cast<char>((value >> (8 * i)) & 0xff);
}

std::uint32_t getUint32(const std::string& bytes, std::size_t at, bool bigEndian) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
        value |= std::uint32_t(byte) << (8 * (bigEndian ? 3 - i : i));
    }
    return value;
}

// A call of the bus daemon's own interface, with no arguments.
std::string busCall(const std::string& member, std::uint32_t serial) {
    std::string m;
    m += 'l';        // little-endian
    m += '\1';       // a method call
    m += '\0';       // no flags
    m += '\1';       // protocol version
    putUint32(m, 0); // no body
    putUint32(m, serial);
    putUint32(m, 0); // the header fields' length, filled in below
    const auto field = [&m](char code, char type, const std::string& value) {
        pad(m, 8);
        m += code;
        m += '\1';
        m += type;
        m += '\0';
        putUint32(m, static_cast<std::uint32_t>(value.size()));
        m += value;
        m += '\0';
    };
    field(1, 'o', "/org/freedesktop/DBus");
    field(2, 's', "org.freedesktop.DBus");
    field(3, 's', member);
    field(6, 's', "org.freedesktop.DBus");
    std::string length;
    putUint32(length, static_cast<std::uint32_t>(m.size() - 16));
    m.replace(12, 4, length);
    pad(m, 8);
    return m;
}

// Reads messages until `replies` replies have arrived, in the order of the calls.
Handshake awaitReplies(int fd, std::string in, int replies, Clock::time_point deadline) {
    for (;;) {
        while (in.size() >= 16) {
            if (in[0] != 'l' && in[0] != 'B') return Handshake::NotFollowed;
            const bool big = in[0] == 'B';
            const std::size_t fields = getUint32(in, 12, big);
            const std::size_t body = getUint32(in, 4, big);
            if (fields > kMostBeforeReply || body > kMostBeforeReply) return Handshake::NotFollowed;
            const std::size_t whole = 16 + (fields + 7) / 8 * 8 + body;
            if (in.size() < whole) break;
            const char type = in[1];
            in.erase(0, whole);
            if (type == 3 && replies == 2) return Handshake::Refused; // Hello itself failed
            if ((type == 2 || type == 3) && --replies == 0) return Handshake::Greeted;
            // Anything else (the bus's signals) comes between: wait on.
        }
        if (in.size() > kMostBeforeReply) return Handshake::NotFollowed;
        if (const auto ended = failed(receive(fd, in, deadline))) return *ended;
    }
}

} // namespace

Handshake greetBus(int fd, Clock::time_point deadline) {
    // The credentials byte, then the login the daemon takes on a local socket.
    std::string login(1, '\0');
    login += "AUTH EXTERNAL " + hex(std::to_string(::getuid())) + "\r\n";
    if (const auto ended = failed(sendAll(fd, login, deadline))) return *ended;
    std::string in;
    std::string line;
    if (const auto ended = failed(receiveLine(fd, in, line, deadline))) return *ended;
    if (line == "REJECTED" || line == "REJECTED EXTERNAL") return Handshake::Refused;
    if (line.rfind("OK ", 0) != 0) return Handshake::NotFollowed;
    // The library asks a local bus to pass file descriptors before it begins: a bus that stalls
    // on that question stalls the library as surely as one that never answers Hello.
    if (const auto ended = failed(sendAll(fd, "NEGOTIATE_UNIX_FD\r\n", deadline))) return *ended;
    if (const auto ended = failed(receiveLine(fd, in, line, deadline))) return *ended;
    if (line != "AGREE_UNIX_FD" && line.rfind("ERROR", 0) != 0) return Handshake::NotFollowed;
    // Hello, and a call after it: a bus that answers Hello and then nothing stalls every
    // later call of the toolkit's (25 seconds each) as surely.
    const std::string calls = busCall("Hello", 1) + busCall("GetId", 2);
    if (const auto ended = failed(sendAll(fd, "BEGIN\r\n" + calls, deadline))) return *ended;
    return awaitReplies(fd, in, 2, deadline);
}

} // namespace kb
