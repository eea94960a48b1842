/*
 * Outgoing frames are appended to m_pending by Queue and written by Flush as far as the socket
 * takes them; incoming bytes go from the socket to the reader in Read. Pump drives both, and must
 * be called regularly, because it also checks the silence clock and sends keep-alives. Errors on
 * either path end in Close, which clears m_open, and Pump reports that to its caller.
 */
#include "multiplayer/network/tcp/TcpConnection.h"

#include <algorithm>
#include <array>

namespace Orvane::Network {

void TcpConnection::OnConnected() {
    m_made = true;
    // Time spent connecting must not count as silence, or the first Pump could drop a connection
    // that was only just made.
    m_lastHeard = m_lastSent = Clock::now();
    Flush();
}

void TcpConnection::SendFrame(std::uint8_t type, std::span<const std::uint8_t> payload) {
    if (!m_open) {
        return;
    }
    // The check leaves out the header: with 16777000 bytes waiting, a payload of 216 still goes in
    // and one of 217 closes the connection.
    if (m_pending.size() + payload.size() > MaxPending) {
        Close();
        return;
    }
    Queue(type, static_cast<std::uint32_t>(payload.size()), payload);
    if (m_made) {
        Flush();
    }
}

// The length goes out lowest byte first, so 300 becomes 2C 01 00 00. It is a separate argument
// because a keep-alive carries a marker length with no payload behind it.
void TcpConnection::Queue(std::uint8_t type, std::uint32_t length, std::span<const std::uint8_t> payload) {
    m_pending.push_back(type);
    for (int shift = 0; shift < 32; shift += 8) {
        m_pending.push_back(static_cast<std::uint8_t>(length >> shift));
    }
    m_pending.insert(m_pending.end(), payload.begin(), payload.end());
    m_lastSent = Clock::now();
}

void TcpConnection::Flush() {
    std::size_t written = 0;
    while (written < m_pending.size()) {
        const auto sent = m_socket.Send(std::span(m_pending).subspan(written));
        if (!sent) {
            // Close empties m_pending, so the erase below must not run with the old count.
            Close();
            return;
        }
        if (*sent == 0) {
            break;
        }
        written += *sent;
    }
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(written));
}

bool TcpConnection::Pump(std::size_t budget) {
    Flush();
    Read(budget);
    if (!m_open) {
        return false;
    }
    // Read first, so that a pass that comes late still counts what waited for it.
    const auto now = Clock::now();
    if (now - m_lastHeard > m_silenceTimeout) {
        Close();
        return false;
    }
    // With the default time-out of 5000 ms, this is due after 500 ms without a queued frame.
    if (now - m_lastSent >= m_silenceTimeout / KeepAliveShare && m_pending.size() < MaxPending) {
        Queue(TcpSocketMessageReader::KeepAliveType,
              static_cast<std::uint32_t>(TcpSocketMessageReader::KeepAliveLength), {});
        Flush();
    }
    return m_open;
}

void TcpConnection::Read(std::size_t budget) {
    // Noted before anything is read: more bytes of a frame already under way must not restart the
    // silence clock, only its completion does.
    const bool wasWhole = m_reader.Unfinished() == 0;
    const std::uint64_t frames = m_reader.Frames();
    bool heard = false;
    // A frame finished, or the first byte of one after a whole frame.
    const auto markLife = [&] {
        if (m_reader.Frames() != frames || (heard && wasWhole)) {
            m_lastHeard = Clock::now();
        }
    };
    std::array<std::uint8_t, ReadChunk> chunk;
    try {
        // A bounded number of bytes a pass, so that a fast sender cannot hold the others up.
        for (std::size_t read = 0; m_open && (read == 0 || read < budget);) {
            // With a budget of 20000, a full first read of 16384 leaves at most 3616 for the next;
            // a budget of 0 still asks for one byte.
            const auto received = m_socket.Receive(
                std::span(chunk).first(std::clamp(budget - std::min(read, budget), std::size_t{1}, chunk.size())));
            if (!received) {
                Close();
            } else if (*received == 0) {
                break;
            } else {
                heard = true;
                read += *received;
                if (!m_reader.Receive(std::span(chunk).first(*received))) {
                    Close();
                }
            }
        }
    } catch (...) {
        // Frames finished before the exception still count as signs of life.
        markLife();
        throw;
    }
    markLife();
}

void TcpConnection::Close() {
    m_open = false;
    // Swapping with a temporary frees the memory, which clear() would not do.
    IO::Bytes().swap(m_pending);
    m_reader.Release();
    m_socket.Close();
}

} // namespace Orvane::Network
