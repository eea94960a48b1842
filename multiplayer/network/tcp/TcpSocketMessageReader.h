#pragma once

#include "multiplayer/network/FrameDispatch.h"
#include "support/Exceptions.h"

namespace Orvane::Network {

/// Cuts one connection's byte stream into frames: a type byte, the payload's length as a little-endian i32, the
/// payload. Bytes may come in any pieces; each finished frame is raised at once, in order.
///
/// A frame whose length is negative or beyond `MaxLength` stops the reader for good, so that the connection can be
/// dropped: nothing after it could be trusted. The one exception is the keep-alive, a bare header of type
/// `KeepAliveType` and length `KeepAliveLength` that says only that the peer is still there: it is consumed and raises
/// nothing. No message can take that shape, so the keep-alive costs no message type.
class TcpSocketMessageReader : public Support::Object {
public:
    static constexpr int HeaderLength = 5;
    static constexpr int MaxLength = 1 << 22;
    static constexpr std::uint8_t KeepAliveType = 0;
    static constexpr std::int32_t KeepAliveLength = -1;

    /// The id to name as the sender; 0 for none, as on a client.
    explicit TcpSocketMessageReader(std::uint8_t clientId) : m_clientId(clientId) {}

    /// False once the stream is malformed. A handler's exception comes out after the whole piece has been read.
    bool Receive(std::span<const std::uint8_t> bytes);

    [[nodiscard]] std::uint8_t Type() const { return m_type; }
    [[nodiscard]] int Length() const { return m_length; }
    [[nodiscard]] bool Malformed() const { return m_malformed; }
    /// The bytes held of a frame not yet whole.
    [[nodiscard]] std::size_t Unfinished() const { return m_buffer.size(); }
    /// The room held for them, which is about what they need once a longer frame has been read.
    [[nodiscard]] std::size_t Held() const { return m_buffer.capacity(); }
    /// The whole frames read so far, keep-alives included.
    [[nodiscard]] std::uint64_t Frames() const { return m_frames; }
    /// What made the stream malformed, for the transport's count of what it could not read.
    [[nodiscard]] Support::FormatException Fault() const;

    /// The reader is good for the call only, and covers the payload alone.
    FrameDispatch::MessageEvent MessageReceived;

private:
    static constexpr std::size_t KeptCapacity = std::size_t{1} << 16;

    std::uint8_t m_clientId;
    std::uint8_t m_type = 0;
    int m_length = 0;
    bool m_malformed = false;
    std::uint64_t m_frames = 0;
    IO::Bytes m_buffer;
};

} // namespace Orvane::Network
