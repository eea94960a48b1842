#pragma once

#include "multiplayer/network/FrameDispatch.h"
#include "support/Exceptions.h"

#include <optional>

namespace Orvane::Network {

/// The bytes of frames still being read. A long buffer is kept in pages of its own, which go back to the system as
/// soon as it is let go, whatever the allocator's thresholds have become: a server that many peers have sent long
/// frames comes back down to what it holds.
class FrameBuffer {
public:
    static constexpr std::size_t OwnPagesFrom = std::size_t{1} << 16;

    FrameBuffer() = default;
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;
    ~FrameBuffer() { Release(); }

    [[nodiscard]] const std::uint8_t* Data() const { return m_data; }
    [[nodiscard]] std::size_t Size() const { return m_size; }
    [[nodiscard]] std::size_t Capacity() const { return m_capacity; }

    /// Keeps what it holds in room for `capacity` bytes, which may be less than it had but not less than it holds.
    /// Throws `std::bad_alloc`.
    void Reserve(std::size_t capacity);
    void Append(std::span<const std::uint8_t> bytes);
    /// Drops the first `count` bytes.
    void Consume(std::size_t count);
    /// Gives back all the room.
    void Release();

private:
    std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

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

    /// False once the stream is malformed, or the reader let go. A handler's exception comes out after the whole piece
    /// has been read.
    bool Receive(std::span<const std::uint8_t> bytes);
    /// Gives back what it holds, for a connection that is over; it reads nothing more. A handler may call it from
    /// inside `Receive`, which then stops after that frame.
    void Release();

    [[nodiscard]] std::uint8_t Type() const { return m_type; }
    [[nodiscard]] int Length() const { return m_length; }
    [[nodiscard]] bool Malformed() const { return m_malformed; }
    /// The bytes held of a frame not yet whole.
    [[nodiscard]] std::size_t Unfinished() const { return m_buffer.Size(); }
    /// The room held for them: grown with the frame under way up to its length, and given back once it is read.
    [[nodiscard]] std::size_t Held() const { return m_buffer.Capacity(); }
    /// The whole frames read so far, keep-alives included.
    [[nodiscard]] std::uint64_t Frames() const { return m_frames; }
    /// What made the stream malformed, for the transport's count of what it could not read.
    [[nodiscard]] Support::FormatException Fault() const;

    /// The reader is good for the call only, and covers the payload alone.
    FrameDispatch::MessageEvent MessageReceived;

private:
    static constexpr std::size_t KeptCapacity = std::size_t{1} << 16;

    void Append(std::span<const std::uint8_t> bytes);
    /// The end of the frame that the buffer begins with, once its header is in; none for a keep-alive or a length
    /// that cannot be.
    [[nodiscard]] std::optional<std::size_t> FrameEnd() const;
    /// The payload's length that a frame's header gives, negative ones included.
    [[nodiscard]] static std::int32_t LengthOf(const std::uint8_t* header);

    std::uint8_t m_clientId;
    std::uint8_t m_type = 0;
    int m_length = 0;
    bool m_malformed = false;
    bool m_receiving = false;
    bool m_released = false;
    std::uint64_t m_frames = 0;
    FrameBuffer m_buffer;
};

} // namespace Orvane::Network
