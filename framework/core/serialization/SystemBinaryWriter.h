#pragma once

#include "framework/core/serialization/IWriter.h"
#include "framework/core/serialization/Stream.h"

namespace Orvane::IO {

/// Writes the wire format that clients and servers share: little-endian numbers with no tags or gaps, and strings as
/// UTF-8 behind their byte length in groups of seven bits.
class SystemBinaryWriter : public SimpleWriter {
public:
    /// The stream must outlive the writer, and whoever opened it closes it.
    explicit SystemBinaryWriter(Stream& stream) : m_stream(stream) {}

    void WriteValue(const Primitive& value) override;
    void WriteBytes(std::span<const std::uint8_t> bytes) override { m_stream.Write(bytes); }
    void Flush() { m_stream.Flush(); }

private:
    void WriteCharacter(char16_t character);
    void WriteString(std::string_view text);
    void WriteUtf8(std::string_view text);

    Stream& m_stream;
};

} // namespace Orvane::IO
