#include "multiplayer/network/tcp/TcpSocket.h"

#include "multiplayer/network/SocketException.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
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

void Prepare(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

} // namespace

TcpSocket& TcpSocket::operator=(TcpSocket&& other) noexcept {
    if (this != &other) {
        Close();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

void TcpSocket::Close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

std::vector<TcpSocket::Address> TcpSocket::Resolve(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (const int code = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found); code != 0) {
        throw SocketException(code, "Cannot resolve " + host + ": " + gai_strerror(code));
    }
    std::vector<Address> addresses;
    for (const addrinfo* address = found; address != nullptr; address = address->ai_next) {
        if (address->ai_addrlen <= sizeof(sockaddr_storage)) {
            Address& added = addresses.emplace_back();
            std::memcpy(&added.Storage, address->ai_addr, address->ai_addrlen);
            added.Size = address->ai_addrlen;
        }
    }
    freeaddrinfo(found);
    return addresses;
}

TcpSocket TcpSocket::StartConnect(std::vector<Address>& addresses, const std::string& what) {
    int error = ECONNREFUSED;
    while (!addresses.empty()) {
        const Address address = addresses.front();
        addresses.erase(addresses.begin());
        const auto* remote = reinterpret_cast<const sockaddr*>(&address.Storage);
        TcpSocket socket(::socket(remote->sa_family, SOCK_STREAM, 0));
        if (!socket.IsOpen()) {
            error = errno;
            continue;
        }
        Prepare(socket.m_fd);
        if (connect(socket.m_fd, remote, address.Size) != 0 && errno != EINPROGRESS) {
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

TcpSocket TcpSocket::Connect(const std::string& host, int port) {
    TcpSocket socket = StartConnect(host, port);
    pollfd wait{socket.m_fd, POLLOUT, 0};
    while (poll(&wait, 1, -1) < 0 && errno == EINTR) {
    }
    int error = 0;
    if (socket.ConnectProgress(error) != Progress::Made) {
        ThrowSocketError(error, "Cannot connect to " + host + ":" + std::to_string(port));
    }
    return socket;
}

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
    if (inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1) {
        ThrowSocketError(EINVAL, "Not an address: " + address);
    }
    TcpSocket listener(socket(AF_INET, SOCK_STREAM, 0));
    if (!listener.IsOpen()) {
        ThrowSocketError(errno, "Cannot make a socket");
    }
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
    if (fd < 0) {
        return std::nullopt;
    }
    Prepare(fd);
    return TcpSocket(fd);
}

int TcpSocket::LocalPort() const {
    sockaddr_in local{};
    socklen_t size = sizeof local;
    getsockname(m_fd, reinterpret_cast<sockaddr*>(&local), &size);
    return ntohs(local.sin_port);
}

std::optional<std::size_t> TcpSocket::Send(std::span<const std::uint8_t> bytes) const {
    const ssize_t sent = send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent >= 0) {
        return static_cast<std::size_t>(sent);
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
        return 0;
    }
    return std::nullopt;
}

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
