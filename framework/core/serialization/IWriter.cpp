#include "framework/core/serialization/IWriter.h"

#include "framework/core/serialization/ShortEncoding.h"
#include "support/Exceptions.h"

namespace Orvane::IO {

void IWriter::Write(std::span<const std::uint8_t> buffer, int offset, int count) {
    if (offset < 0 || count < 0 || std::int64_t{offset} + count > std::ssize(buffer)) {
        throw Support::ArgumentException("buffer too short");
    }
    WriteBytes(buffer.subspan(offset, count));
}

void SimpleWriter::WriteBytes(std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes) {
        Write(byte);
    }
}

void SimpleWriter::WriteShortFloat(float value) {
    Write(ShortEncoding::Encode(value));
}

void WriterGroup::WriteValue(const Primitive& value) {
    for (IWriter* writer : m_writers) {
        writer->WriteValue(value);
    }
}

void WriterGroup::WriteBytes(std::span<const std::uint8_t> bytes) {
    for (IWriter* writer : m_writers) {
        writer->WriteBytes(bytes);
    }
}

void WriterGroup::WriteShortFloat(float value) {
    for (IWriter* writer : m_writers) {
        writer->WriteShortFloat(value);
    }
}

} // namespace Orvane::IO
