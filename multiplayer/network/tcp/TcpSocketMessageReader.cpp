/*
 * Cuts a byte stream into frames of one type byte, four length bytes and a payload, and raises
 * MessageReceived for each one that is complete. Receive appends the new bytes, walks over the
 * whole frames and keeps the unfinished rest at the front of the buffer for the next call.
 * Handlers see the payload in place, so the buffer must stay put while they run; m_receiving makes
 * Release wait for that. FrameBuffer below holds the bytes, on the heap when small and in its own
 * mapped pages when large.
 */
#include "multiplayer/network/tcp/TcpSocketMessageReader.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace Orvane::Network {

bool TcpSocketMessageReader::Receive(std::span<const std::uint8_t> bytes) {
    if (m_malformed || m_released) {
        return false;
    }
    Append(bytes);
    FrameDispatch dispatch;
    std::size_t start = 0;
    m_receiving = true;
    while (!m_released && m_buffer.Size() - start >= HeaderLength) {
        const std::uint8_t* header = m_buffer.Data() + start;
        const std::int32_t length = LengthOf(header);
        // Checked before the range test, so that the marker length is not judged as a payload
        // length.
        if (header[0] == KeepAliveType && length == KeepAliveLength) {
            start += HeaderLength;
            ++m_frames;
            continue;
        }
        m_type = header[0];
        m_length = length;
        // The type and length stay in m_type and m_length for Fault, and later calls return false
        // at once.
        if (m_length < 0 || m_length > MaxLength) {
            m_malformed = true;
            m_receiving = false;
            m_buffer.Release();
            dispatch.RethrowFirst();
            return false;
        }
        if (m_buffer.Size() - start < HeaderLength + static_cast<std::size_t>(m_length)) {
            break;
        }
        const std::span payload(m_buffer.Data() + start + HeaderLength, static_cast<std::size_t>(m_length));
        start += HeaderLength + payload.size();
        ++m_frames;
        dispatch.Raise(MessageReceived, m_type, m_clientId, payload);
    }
    m_receiving = false;
    // A handler released the reader during the loop, so the memory that Release left alone is
    // freed now.
    if (m_released) {
        m_buffer.Release();
        dispatch.RethrowFirst();
        return false;
    }
    // The rest moves to the front once per call, not once per frame. This comes before
    // RethrowFirst, so that an exception does not leave handled frames behind to be raised again.
    m_buffer.Consume(start);
    // A long frame's room is given back once it is read, so that a connection holds only what it is still reading,
    // also when the start of the next frame came with its end.
    if (m_buffer.Capacity() > KeptCapacity && m_buffer.Size() <= KeptCapacity / 2) {
        m_buffer.Reserve(m_buffer.Size());
    }
    dispatch.RethrowFirst();
    return true;
}

// Reads from the last byte down: 2C 01 00 00 gives 300, and FF FF FF FF gives -1.
std::int32_t TcpSocketMessageReader::LengthOf(const std::uint8_t* header) {
    std::uint32_t length = 0;
    for (int i = 4; i >= 1; --i) {
        length = (length << 8) | header[i];
    }
    return static_cast<std::int32_t>(length);
}

void TcpSocketMessageReader::Release() {
    m_released = true;
    if (!m_receiving) {
        m_buffer.Release();
    }
}

void TcpSocketMessageReader::Append(std::span<const std::uint8_t> bytes) {
    const std::size_t needed = m_buffer.Size() + bytes.size();
    if (needed > m_buffer.Capacity()) {
        // Grown by half again each time, but not past the end of the frame under way, so that a long frame holds
        // about its own length and no more.
        std::size_t room = std::max(needed, m_buffer.Capacity() + m_buffer.Capacity() / 2);
        // With 1000 bytes in a full buffer of 1000 and 100 more coming, growth by half gives 1500;
        // a frame ending at 1200 cuts that to 1200. An end at 1050 is ignored, as 1100 are needed.
        if (const auto end = FrameEnd(); end && *end >= needed) {
            room = std::min(room, *end);
        }
        m_buffer.Reserve(room);
    }
    m_buffer.Append(bytes);
}

// Relies on the buffer starting at a frame header, which Consume sees to at the end of each
// Receive.
std::optional<std::size_t> TcpSocketMessageReader::FrameEnd() const {
    if (m_buffer.Size() < HeaderLength) {
        return std::nullopt;
    }
    const std::int32_t signedLength = LengthOf(m_buffer.Data());
    if (signedLength < 0 || signedLength > MaxLength) {
        return std::nullopt;
    }
    return HeaderLength + static_cast<std::size_t>(signedLength);
}

namespace {

std::uint8_t* Allocate(std::size_t bytes) {
    if (bytes == 0) {
        return nullptr;
    }
    if (bytes < FrameBuffer::OwnPagesFrom) {
        return static_cast<std::uint8_t*>(::operator new(bytes));
    }
    void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) {
        throw std::bad_alloc();
    }
    return static_cast<std::uint8_t*>(pages);
}

// The size must be the one given to Allocate, because it decides between delete and munmap.
void Free(std::uint8_t* data, std::size_t bytes) noexcept {
    if (data == nullptr) {
        return;
    }
    if (bytes < FrameBuffer::OwnPagesFrom) {
        ::operator delete(data);
    } else {
        munmap(data, bytes);
    }
}

} // namespace

// Can shrink as well as grow, but not below the bytes held; reserving 0 on an empty buffer frees
// it. The new block is allocated before the old one goes, so a failed allocation leaves the buffer
// as it was.
void FrameBuffer::Reserve(std::size_t capacity) {
    capacity = std::max(capacity, m_size);
    if (capacity == m_capacity) {
        return;
    }
    std::uint8_t* data = Allocate(capacity);
    if (m_size > 0) {
        std::memcpy(data, m_data, m_size);
    }
    Free(m_data, m_capacity);
    m_data = data;
    m_capacity = capacity;
}

// The bytes must not lie in this buffer, since Reserve may free the block they are in.
void FrameBuffer::Append(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return;
    }
    if (m_size + bytes.size() > m_capacity) {
        Reserve(m_size + bytes.size());
    }
    std::memcpy(m_data + m_size, bytes.data(), bytes.size());
    m_size += bytes.size();
}

void FrameBuffer::Consume(std::size_t count) {
    count = std::min(count, m_size);
    if (count > 0 && count < m_size) {
        // The ranges can overlap, hence memmove: with 10 bytes held and 4 consumed, the last 6
        // move to the front.
        std::memmove(m_data, m_data + count, m_size - count);
    }
    m_size -= count;
}

void FrameBuffer::Release() {
    // Needs the old m_capacity, so the fields are cleared afterwards; a second Release then finds
    // a null pointer and frees nothing.
    Free(m_data, m_capacity);
    m_data = nullptr;
    m_size = 0;
    m_capacity = 0;
}

// Describes the last header that Receive looked at, so it is meaningful once a length has been
// found out of range.
Support::FormatException TcpSocketMessageReader::Fault() const {
    return Support::FormatException("A frame of type " + std::to_string(m_type) + " gives a length of " +
                                    std::to_string(m_length) + ": the connection was ended.");
}

} // namespace Orvane::Network
