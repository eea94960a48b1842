#include "framework/core/serialization/Bitset.h"

#include "framework/core/serialization/IReader.h"
#include "framework/core/serialization/IWriter.h"
#include "support/Exceptions.h"

#include <algorithm>

namespace Orvane::IO {

bool Bitset::Get() {
    if (Finished()) {
        throw Support::InvalidOperationException("Cannot read over the size.");
    }
    return (m_data >> m_position++ & 1) != 0;
}

void Bitset::Set(bool value) {
    // A `Read` of fewer flags can leave the cursor beyond the size.
    if (std::max(m_size, m_position) >= MaxSize) {
        throw Support::InvalidOperationException("Max size reached.");
    }
    const std::uint64_t bit = std::uint64_t{1} << m_position++;
    m_data = value ? m_data | bit : m_data & ~bit;
    m_size = std::max(m_size, m_position);
}

void Bitset::Read(IReader& reader, int size) {
    if (size > MaxSize) {
        throw Support::InvalidOperationException("Cannot read more than the max size.");
    }
    m_data = size > 32   ? reader.ReadUInt64()
             : size > 16 ? reader.ReadUInt32()
             : size > 8  ? reader.ReadUInt16()
             : size > 0  ? reader.ReadByte()
                         : 0;
    m_size = std::max(size, 0);
}

void Bitset::Write(IWriter& writer, int size) const {
    if (size > m_size) {
        throw Support::InvalidOperationException("Cannot read more than the size.");
    }
    const int count = size < 0 ? m_size : size;
    if (count > 32) {
        writer.Write(m_data);
    } else if (count > 16) {
        writer.Write(static_cast<std::uint32_t>(m_data));
    } else if (count > 8) {
        writer.Write(static_cast<std::uint16_t>(m_data));
    } else if (count > 0) {
        writer.Write(static_cast<std::uint8_t>(m_data));
    }
}

} // namespace Orvane::IO
