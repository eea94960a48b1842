#pragma once

#include "framework/core/serialization/Stream.h"
#include "multiplayer/network/tcp/TcpSocket.h"
#include "multiplayer/network/tcp/TcpSocketMessageReader.h"

namespace Orvane::Network {

/// One end of a TCP connection: its socket, its frame reader and what is still to be written. Writing never blocks:
/// what the system does not take waits here for the next pass, and a peer that lets `MaxPending` bytes pile up is
/// dropped.
class TcpConnection {
public:
    static constexpr std::size_t MaxPending = std::size_t{1} << 24;

    TcpConnection(TcpSocket socket, std::uint8_t clientId) : m_socket(std::move(socket)), m_reader(clientId) {}

    [[nodiscard]] TcpSocketMessageReader& Reader() { return m_reader; }
    [[nodiscard]] bool Open() const { return m_open; }

    /// Queues one frame, and writes what the system takes at once.
    void SendFrame(std::uint8_t type, std::span<const std::uint8_t> payload);
    /// Writes what waits, then hands every byte that has come in to the reader. False once the connection is over:
    /// closed by the peer, broken, too far behind in reading, or sending malformed frames.
    bool Pump();
    void Close();

private:
    void Flush();

    TcpSocket m_socket;
    TcpSocketMessageReader m_reader;
    IO::Bytes m_pending;
    bool m_open = true;
};

} // namespace Orvane::Network
