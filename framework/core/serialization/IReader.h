#pragma once

#include "framework/core/serialization/Stream.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Orvane::IO {

/// Reads the values of a record one after the other. Reading beyond the end throws.
class IReader {
public:
    virtual ~IReader() = default;

    virtual bool ReadBoolean() = 0;
    virtual std::uint8_t ReadByte() = 0;
    /// A reader of a byte stream gives fewer when fewer are left.
    virtual Bytes ReadBytes(int count) = 0;
    virtual double ReadDouble() = 0;
    virtual std::int16_t ReadInt16() = 0;
    virtual std::int32_t ReadInt32() = 0;
    virtual std::int64_t ReadInt64() = 0;
    virtual float ReadSingle() = 0;
    virtual std::string ReadString() = 0;
    virtual std::uint16_t ReadUInt16() = 0;
    virtual std::uint32_t ReadUInt32() = 0;
    virtual std::uint64_t ReadUInt64() = 0;
    virtual float ReadShortFloat() = 0;

    [[nodiscard]] virtual bool Finished() const = 0;
    /// How many values can still be read at most, where the reader can tell. Counts in the input are held against it.
    [[nodiscard]] virtual std::optional<std::size_t> Remaining() const { return std::nullopt; }
};

/// Derives byte ranges and short floats from the primitive reads.
class SimpleReader : public IReader {
public:
    Bytes ReadBytes(int count) override;
    float ReadShortFloat() override;
};

/// Forwards everything to a reader that it does not own.
class ReaderWrapper : public IReader {
public:
    explicit ReaderWrapper(IReader& reader) : m_reader(reader) {}

    bool ReadBoolean() override { return m_reader.ReadBoolean(); }
    std::uint8_t ReadByte() override { return m_reader.ReadByte(); }
    Bytes ReadBytes(int count) override { return m_reader.ReadBytes(count); }
    double ReadDouble() override { return m_reader.ReadDouble(); }
    std::int16_t ReadInt16() override { return m_reader.ReadInt16(); }
    std::int32_t ReadInt32() override { return m_reader.ReadInt32(); }
    std::int64_t ReadInt64() override { return m_reader.ReadInt64(); }
    float ReadSingle() override { return m_reader.ReadSingle(); }
    std::string ReadString() override { return m_reader.ReadString(); }
    std::uint16_t ReadUInt16() override { return m_reader.ReadUInt16(); }
    std::uint32_t ReadUInt32() override { return m_reader.ReadUInt32(); }
    std::uint64_t ReadUInt64() override { return m_reader.ReadUInt64(); }
    float ReadShortFloat() override { return m_reader.ReadShortFloat(); }
    [[nodiscard]] bool Finished() const override { return m_reader.Finished(); }
    [[nodiscard]] std::optional<std::size_t> Remaining() const override { return m_reader.Remaining(); }

private:
    IReader& m_reader;
};

} // namespace Orvane::IO
