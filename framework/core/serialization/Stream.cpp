/*
 * Implements a memory stream whose reads and writes share one position. The position stays at or
 * below the data size, which the subtraction in `Read` relies on.
 */
#include "framework/core/serialization/Stream.h"

#include "support/Exceptions.h"

#include <algorithm>

namespace Orvane::IO {

std::size_t MemoryStream::Read(std::span<std::uint8_t> buffer) {
    RequireOpen();
    const std::size_t count = std::min(buffer.size(), m_data.size() - m_position);
    std::copy_n(m_data.data() + m_position, count, buffer.data());
    m_position += count;
    return count;
}

void MemoryStream::Write(std::span<const std::uint8_t> bytes) {
    RequireOpen();
    // Grows only for what passes the end: 4 bytes written at position 8 of 10 make 12, while a
    // write inside overwrites and keeps the length.
    m_data.resize(std::max(m_data.size(), m_position + bytes.size()));
    std::copy_n(bytes.data(), bytes.size(), m_data.data() + m_position);
    m_position += bytes.size();
}

void MemoryStream::SetPosition(std::size_t position) {
    if (position > m_data.size()) {
        throw Support::ArgumentOutOfRangeException("The position lies beyond the end of the stream.");
    }
    m_position = position;
}

void MemoryStream::SetLength(std::size_t length) {
    m_data.resize(length);
    // Without this a cut would leave the position past the end, and the unsigned count of bytes
    // left would wrap.
    m_position = std::min(m_position, length);
}

void MemoryStream::RequireOpen() const {
    if (m_closed) {
        throw Support::InvalidOperationException("Cannot access a closed stream.");
    }
}

} // namespace Orvane::IO
