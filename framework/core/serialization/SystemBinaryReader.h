#pragma once

#include "framework/core/serialization/IReader.h"

namespace Orvane::IO {

/// Reads the wire format that `SystemBinaryWriter` writes.
class SystemBinaryReader : public SimpleReader {
public:
    /// Reads on from the position of a stream that must outlive the reader.
    explicit SystemBinaryReader(Stream& stream) : m_stream(stream) {}
    explicit SystemBinaryReader(Bytes bytes) : m_own(std::move(bytes)), m_stream(m_own) {}
    SystemBinaryReader(const SystemBinaryReader&) = delete;

    bool ReadBoolean() override;
    std::uint8_t ReadByte() override;
    Bytes ReadBytes(int count) override;
    double ReadDouble() override;
    std::int16_t ReadInt16() override;
    std::int32_t ReadInt32() override;
    std::int64_t ReadInt64() override;
    float ReadSingle() override;
    /// Malformed UTF-8 reads as replacement characters.
    std::string ReadString() override;
    std::uint16_t ReadUInt16() override;
    std::uint32_t ReadUInt32() override;
    std::uint64_t ReadUInt64() override;

    [[nodiscard]] bool Finished() const override { return BytesLeft() == 0; }
    [[nodiscard]] std::optional<std::size_t> Remaining() const override { return BytesLeft(); }

    /// Closes the stream.
    void Dispose() { m_stream.Close(); }

private:
    template <class Number>
    Number ReadNumber();
    std::size_t ReadStringLength();
    [[nodiscard]] std::size_t BytesLeft() const;

    MemoryStream m_own;
    Stream& m_stream;
};

} // namespace Orvane::IO
