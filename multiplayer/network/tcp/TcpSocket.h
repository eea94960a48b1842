#pragma once

#include "multiplayer/network/NameLookup.h"

#include <sys/socket.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace Orvane::Network {

/// A non-blocking TCP socket of the system, closed with its owner.
class TcpSocket {
public:
    TcpSocket() = default;
    TcpSocket(TcpSocket&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    TcpSocket& operator=(TcpSocket&& other) noexcept;
    ~TcpSocket() { Close(); }

    /// How far a connection begun by `StartConnect` has come.
    enum class Progress { Pending, Made, Failed };

    using Address = SocketAddress;

    /// The host's addresses, in the order the system gives them. Throws `SocketException` when it cannot be resolved.
    /// It may wait on the network: the game thread looks names up through a `NameLookup`.
    [[nodiscard]] static std::vector<Address> Resolve(const std::string& host, int port);
    /// Begins a connection without waiting for it, to the first of `addresses` that does not fail at once; that one and
    /// those before it are taken off the front, so that what is left can be tried should it fail later. Throws
    /// `SocketException`, naming `what`, when every one fails at once, as a refused one on loopback does; a failure
    /// that comes later shows in `ConnectProgress`.
    [[nodiscard]] static TcpSocket StartConnect(std::vector<Address>& addresses, const std::string& what);
    /// The same over every address of the host.
    [[nodiscard]] static TcpSocket StartConnect(const std::string& host, int port);
    /// Blocks until the connection is made, for at most `timeout` after the name is resolved; throws
    /// `SocketException` when it cannot be made in that time.
    [[nodiscard]] static TcpSocket Connect(const std::string& host, int port, std::chrono::milliseconds timeout);

    /// Looks without waiting; `error` gets the system's error number of a failure.
    [[nodiscard]] Progress ConnectProgress(int& error) const;
    /// Listens on a numeric address; port 0 takes a free one. Throws `SocketException`.
    [[nodiscard]] static TcpSocket Listen(const std::string& address, int port);

    [[nodiscard]] std::optional<TcpSocket> Accept() const;
    [[nodiscard]] int LocalPort() const;
    [[nodiscard]] bool IsOpen() const { return m_fd >= 0; }
    void Close();

    /// What the system took: a count, 0 when it would block, and nothing when the connection is broken.
    [[nodiscard]] std::optional<std::size_t> Send(std::span<const std::uint8_t> bytes) const;
    /// The same: a count, 0 when nothing is waiting, and nothing when the peer has closed or the connection is broken.
    [[nodiscard]] std::optional<std::size_t> Receive(std::span<std::uint8_t> buffer) const;

private:
    explicit TcpSocket(int fd) : m_fd(fd) {}

    int m_fd = -1;
};

} // namespace Orvane::Network
