#pragma once

#include "framework/core/serialization/Stream.h"
#include "multiplayer/network/tcp/TcpSocket.h"
#include "multiplayer/network/tcp/TcpSocketMessageReader.h"

#include <chrono>

namespace Orvane::Network {

/// One end of a TCP connection: its socket, its frame reader and what is still to be written. Writing never blocks:
/// what the system does not take waits here for the next pass, and a peer that lets `MaxPending` bytes pile up is
/// dropped.
///
/// The system keeps a connection up for as long as the peer's machine answers, even when the peer's program has
/// stopped, so each end says it is there: a keep-alive goes out whenever nothing else has for a tenth of the silence
/// time-out, so that a peer whose program stops for up to nine tenths of it, less a pass, is not taken for gone. Only
/// whole frames are signs of life: a peer is dropped as gone when it has finished no frame for the whole time-out, or
/// when a frame that it began has not been finished within the time-out of its first byte. A peer that sends a byte now
/// and then, and never a whole frame, cannot hold its connection.
class TcpConnection {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::size_t MaxPending = std::size_t{1} << 24;
    /// What one read from the socket takes at most.
    static constexpr std::size_t ReadChunk = 16384;
    /// What one pump reads at most, unless it is given less.
    static constexpr std::size_t MaxPumpBytes = 64 * ReadChunk;
    static constexpr std::chrono::milliseconds DefaultSilenceTimeout{5000};
    /// The keep-alive goes after this share of the silence time-out without a frame sent.
    static constexpr int KeepAliveShare = 10;

    TcpConnection(TcpSocket socket, std::uint8_t clientId,
                  std::chrono::milliseconds silenceTimeout = DefaultSilenceTimeout)
        : m_socket(std::move(socket)), m_reader(clientId), m_silenceTimeout(silenceTimeout) {}

    [[nodiscard]] const TcpSocket& Socket() const { return m_socket; }
    [[nodiscard]] TcpSocketMessageReader& Reader() { return m_reader; }
    [[nodiscard]] bool Open() const { return m_open; }

    /// For a connection that is still being made: frames wait until `Restart`, so that a failed attempt loses none of
    /// them and `Redial` can carry them over another.
    void AwaitConnect() { m_made = false; }
    /// Goes on with another attempt at the connection, in place of the one that failed.
    void Redial(TcpSocket socket) { m_socket = std::move(socket); }
    /// Writes what waited, and starts the silence clock, for a connection that has only now been made.
    void OnConnected();
    /// Queues one frame, and writes what the system takes at once.
    void SendFrame(std::uint8_t type, std::span<const std::uint8_t> payload);
    /// Writes what waits, then hands what has come in to the reader, up to `budget` bytes (at least one read), then
    /// says it is there when it has been quiet. False once the connection is over: closed by the peer, broken, too far
    /// behind in reading, sending malformed frames, or silent for too long.
    bool Pump(std::size_t budget = MaxPumpBytes);
    /// Gives back what it holds at once, to be read or written, though the connection itself may live on a while.
    void Close();

private:
    void Queue(std::uint8_t type, std::uint32_t length, std::span<const std::uint8_t> payload);
    void Flush();
    /// Hands what has come in to the reader, and notes a sign of life.
    void Read(std::size_t budget);

    TcpSocket m_socket;
    TcpSocketMessageReader m_reader;
    IO::Bytes m_pending;
    std::chrono::milliseconds m_silenceTimeout;
    /// When the last whole frame was read, or the first byte of the frame under way.
    Clock::time_point m_lastHeard = Clock::now();
    Clock::time_point m_lastSent = Clock::now();
    bool m_open = true;
    bool m_made = true;
};

} // namespace Orvane::Network
