#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Orvane::IO {

/// One value of a record. Its type decides its form on the wire.
using Primitive = std::variant<bool, std::uint8_t, std::int8_t, std::uint16_t, std::int16_t, char16_t, std::uint32_t,
                               std::int32_t, std::uint64_t, std::int64_t, float, double, std::string_view>;

/// Writes the values of a record one after the other.
class IWriter {
public:
    virtual ~IWriter() = default;

    void Write(const Primitive& value) { WriteValue(value); }
    /// Would go out as four bytes. Say which is meant: a byte or a `char16_t`.
    template <std::same_as<char> Character>
    void Write(Character) = delete;
    /// Raw bytes without a length. Throws, with nothing written, when the buffer does not hold the range.
    void Write(std::span<const std::uint8_t> buffer, int offset, int count);
    void Write(std::span<const std::uint8_t> buffer, int count) { Write(buffer, 0, count); }

    virtual void WriteValue(const Primitive& value) = 0;
    /// Raw bytes without a length.
    virtual void WriteBytes(std::span<const std::uint8_t> bytes) = 0;
    virtual void WriteShortFloat(float value) = 0;
};

/// Derives byte ranges and short floats from the primitive writes.
class SimpleWriter : public IWriter {
public:
    void WriteBytes(std::span<const std::uint8_t> bytes) override;
    void WriteShortFloat(float value) override;
};

/// Forwards everything to a writer that it does not own.
class WriterWrapper : public IWriter {
public:
    explicit WriterWrapper(IWriter& writer) : m_writer(writer) {}

    void WriteValue(const Primitive& value) override { m_writer.WriteValue(value); }
    void WriteBytes(std::span<const std::uint8_t> bytes) override { m_writer.WriteBytes(bytes); }
    void WriteShortFloat(float value) override { m_writer.WriteShortFloat(value); }

private:
    IWriter& m_writer;
};

/// Repeats every write on several writers, in their order. It owns none of them.
class WriterGroup : public IWriter {
public:
    explicit WriterGroup(std::vector<IWriter*> writers) : m_writers(std::move(writers)) {}

    void WriteValue(const Primitive& value) override;
    void WriteBytes(std::span<const std::uint8_t> bytes) override;
    void WriteShortFloat(float value) override;

private:
    std::vector<IWriter*> m_writers;
};

} // namespace Orvane::IO
