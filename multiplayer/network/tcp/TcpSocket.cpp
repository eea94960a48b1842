/*
 * Wraps a system descriptor so that it has one owner and its reads and writes do not block. An
 * outgoing connection begins in StartConnect, which walks the address list until an attempt is
 * under way, and ConnectProgress then tells how it went; Connect puts a timed wait around the two.
 * A listening socket comes from Listen and hands out peers through Accept. Send and Receive reduce
 * the system's results to three cases: a count, zero for trying again later, and nothing for a
 * connection that is over.
 */
#include "multiplayer/network/tcp/TcpSocket.h"

#include "multiplayer/network/SocketException.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Orvane::Network {

namespace {

[[noreturn]] void ThrowSocketError(int code, const std::string& what) {
    throw SocketException(code, what + ": " + std::strerror(code));
}

// Each socket made here goes through this, accepted ones included, as they do not inherit
// O_NONBLOCK on Linux. FD_CLOEXEC keeps the descriptor out of programs started with exec, and
// TCP_NODELAY sends small frames without waiting to gather more.
void Prepare(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

} // namespace

TcpSocket& TcpSocket::operator=(TcpSocket&& other) noexcept {
    // Without this check, assigning a socket to itself would close its descriptor.
    if (this != &other) {
        Close();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

void TcpSocket::Close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        // The -1 makes a second Close, or the destructor after it, do nothing; closing the old
        // number again could hit a descriptor that has since been reused.
        m_fd = -1;
    }
}

std::vector<TcpSocket::Address> TcpSocket::Resolve(const std::string& host, int port) {
    return ResolveHost(host, port, SOCK_STREAM);
}

TcpSocket TcpSocket::StartConnect(std::vector<Address>& addresses, const std::string& what) {
    // This is what an empty address list reports.
    int error = ECONNREFUSED;
    while (!addresses.empty()) {
        // A copy, because remote points into it after the list entry is erased.
        const Address address = addresses.front();
        addresses.erase(addresses.begin());
        const auto* remote = reinterpret_cast<const sockaddr*>(&address.Storage);
        TcpSocket socket(::socket(remote->sa_family, SOCK_STREAM, 0));
        if (!socket.IsOpen()) {
            error = errno;
            continue;
        }
        Prepare(socket.m_fd);
        // EINPROGRESS is the usual answer of a non-blocking connect and means that the attempt is
        // under way.
        if (connect(socket.m_fd, remote, address.Size) != 0 && errno != EINPROGRESS) {
            // errno is saved before continue destroys the socket, since closing it may change
            // errno.
            error = errno;
            continue;
        }
        // A refusal that is known at once, as on loopback, moves on to the next address at once.
        if (socket.ConnectProgress(error) != Progress::Failed) {
            return socket;
        }
    }
    ThrowSocketError(error, what);
}

TcpSocket TcpSocket::StartConnect(const std::string& host, int port) {
    auto addresses = Resolve(host, port);
    return StartConnect(addresses, "Cannot connect to " + host + ":" + std::to_string(port));
}

TcpSocket TcpSocket::Connect(const std::string& host, int port, std::chrono::milliseconds timeout) {
    TcpSocket socket = StartConnect(host, port);
    const auto end = std::chrono::steady_clock::now() + timeout;
    int error = ETIMEDOUT;
    Progress progress = Progress::Pending;
    while ((progress = socket.ConnectProgress(error)) == Progress::Pending) {
        // Worked out anew each round, so an interrupted poll does not lengthen the wait: of 2000
        // ms, 1500 ms gone leaves 500. Less than a whole millisecond rounds down to 0 and ends it.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        pollfd wait{socket.m_fd, POLLOUT, 0};
        poll(&wait, 1, static_cast<int>(left.count()));
    }
    if (progress != Progress::Made) {
        ThrowSocketError(progress == Progress::Pending ? ETIMEDOUT : error,
                         "Cannot connect to " + host + ":" + std::to_string(port));
    }
    return socket;
}

// A connect that has ended, well or badly, makes the descriptor ready, and SO_ERROR then tells
// which it was. Reading SO_ERROR also clears it, so a failure has to be acted on when it is first
// reported.
TcpSocket::Progress TcpSocket::ConnectProgress(int& error) const {
    pollfd ready{m_fd, POLLOUT, 0};
    if (poll(&ready, 1, 0) <= 0) {
        return Progress::Pending;
    }
    int code = 0;
    socklen_t size = sizeof code;
    if (getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &code, &size) != 0) {
        code = errno;
    }
    if (code != 0) {
        error = code;
        return Progress::Failed;
    }
    return Progress::Made;
}

TcpSocket TcpSocket::Listen(const std::string& address, int port) {
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<std::uint16_t>(port));
    // Takes dotted IPv4 only; a name such as localhost is refused with EINVAL.
    if (inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1) {
        ThrowSocketError(EINVAL, "Not an address: " + address);
    }
    TcpSocket listener(socket(AF_INET, SOCK_STREAM, 0));
    if (!listener.IsOpen()) {
        ThrowSocketError(errno, "Cannot make a socket");
    }
    // Lets a restarted server bind its port while old connections on it are still in TIME_WAIT.
    const int on = 1;
    setsockopt(listener.m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (bind(listener.m_fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
        listen(listener.m_fd, SOMAXCONN) != 0) {
        ThrowSocketError(errno, "Cannot listen on " + address + ":" + std::to_string(port));
    }
    Prepare(listener.m_fd);
    return listener;
}

std::optional<TcpSocket> TcpSocket::Accept() const {
    const int fd = accept(m_fd, nullptr, nullptr);
    // Nothing waiting and a failed accept look the same to the caller.
    if (fd < 0) {
        return std::nullopt;
    }
    Prepare(fd);
    return TcpSocket(fd);
}

// Gives the real port after Listen was asked for port 0. If getsockname fails, the zeroed
// structure gives 0.
int TcpSocket::LocalPort() const {
    sockaddr_in local{};
    socklen_t size = sizeof local;
    getsockname(m_fd, reinterpret_cast<sockaddr*>(&local), &size);
    return ntohs(local.sin_port);
}

std::optional<std::size_t> TcpSocket::Send(std::span<const std::uint8_t> bytes) const {
    // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE, which
    // ends the process by default.
    const ssize_t sent = send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent >= 0) {
        return static_cast<std::size_t>(sent);
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
        return 0;
    }
    return std::nullopt;
}

// recv returns 0 when the peer has closed, and that falls through to nothing. An empty buffer
// would give the same 0, so callers must ask for at least one byte.
std::optional<std::size_t> TcpSocket::Receive(std::span<std::uint8_t> buffer) const {
    const ssize_t received = recv(m_fd, buffer.data(), buffer.size(), 0);
    if (received > 0) {
        return static_cast<std::size_t>(received);
    }
    if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        return 0;
    }
    return std::nullopt;
}

} // namespace Orvane::Network
