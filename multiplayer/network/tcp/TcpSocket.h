#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace Orvane::Network {

/// A non-blocking TCP socket of the system, closed with its owner.
class TcpSocket {
public:
    TcpSocket() = default;
    TcpSocket(TcpSocket&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    TcpSocket& operator=(TcpSocket&& other) noexcept;
    ~TcpSocket() { Close(); }

    /// Blocks until the connection is made; throws `SocketException` when it cannot be.
    [[nodiscard]] static TcpSocket Connect(const std::string& host, int port);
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
