#include "multiplayer/network/tcp/TcpSocketMessageReader.h"

#include <cstring>
#include <string>

namespace Orvane::Network {

bool TcpSocketMessageReader::Receive(std::span<const std::uint8_t> bytes) {
    if (m_malformed) {
        return false;
    }
    m_buffer.insert(m_buffer.end(), bytes.begin(), bytes.end());
    FrameDispatch dispatch;
    std::size_t start = 0;
    while (m_buffer.size() - start >= HeaderLength) {
        const std::uint8_t* header = m_buffer.data() + start;
        std::uint32_t length = 0;
        for (int i = 4; i >= 1; --i) {
            length = (length << 8) | header[i];
        }
        if (header[0] == KeepAliveType && static_cast<std::int32_t>(length) == KeepAliveLength) {
            start += HeaderLength;
            ++m_frames;
            continue;
        }
        m_type = header[0];
        m_length = static_cast<std::int32_t>(length);
        if (m_length < 0 || m_length > MaxLength) {
            m_malformed = true;
            m_buffer.clear();
            dispatch.RethrowFirst();
            return false;
        }
        if (m_buffer.size() - start < HeaderLength + static_cast<std::size_t>(m_length)) {
            break;
        }
        const std::span payload(m_buffer.data() + start + HeaderLength, static_cast<std::size_t>(m_length));
        start += HeaderLength + payload.size();
        ++m_frames;
        dispatch.Raise(MessageReceived, m_type, m_clientId, payload);
    }
    m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(start));
    // A long frame's room is given back once it is read, so that a connection holds only what it is still reading,
    // also when the start of the next frame came with its end.
    if (m_buffer.capacity() > KeptCapacity && m_buffer.size() <= KeptCapacity / 2) {
        IO::Bytes(m_buffer.begin(), m_buffer.end()).swap(m_buffer);
    }
    dispatch.RethrowFirst();
    return true;
}

Support::FormatException TcpSocketMessageReader::Fault() const {
    return Support::FormatException("A frame of type " + std::to_string(m_type) + " gives a length of " +
                                    std::to_string(m_length) + ": the connection was ended.");
}

} // namespace Orvane::Network
