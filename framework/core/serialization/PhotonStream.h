#pragma once

#include "framework/core/serialization/IReader.h"
#include "framework/core/serialization/IWriter.h"

#include <string>
#include <variant>

namespace Orvane::IO {

/// The serialization stream of the room client: a sequence of items that keep their type.
class IPhotonStream {
public:
    /// The first alternative is a missing item.
    using Item = std::variant<std::monostate, bool, std::uint8_t, std::int8_t, std::uint16_t, std::int16_t, char16_t,
                              std::uint32_t, std::int32_t, std::uint64_t, std::int64_t, float, double, std::string>;

    virtual ~IPhotonStream() = default;

    virtual void Add(Item item) = 0;
    virtual Item Take() = 0;
    /// A missing item at the end.
    [[nodiscard]] virtual Item Peek() const = 0;
};

/// Sends every value as one item of its own type.
class PhotonStreamWriter : public SimpleWriter {
public:
    explicit PhotonStreamWriter(IPhotonStream& stream) : m_stream(stream) {}

    void WriteValue(const Primitive& value) override;

private:
    IPhotonStream& m_stream;
};

/// Takes every value from one item. An item of another type is used up, and the read throws.
class PhotonStreamReader : public SimpleReader {
public:
    explicit PhotonStreamReader(IPhotonStream& stream) : m_stream(stream) {}

    bool ReadBoolean() override { return As<bool>(m_stream.Take()); }
    std::uint8_t ReadByte() override { return As<std::uint8_t>(m_stream.Take()); }
    double ReadDouble() override { return As<double>(m_stream.Take()); }
    std::int16_t ReadInt16() override { return As<std::int16_t>(m_stream.Take()); }
    std::int32_t ReadInt32() override { return As<std::int32_t>(m_stream.Take()); }
    std::int64_t ReadInt64() override { return As<std::int64_t>(m_stream.Take()); }
    float ReadSingle() override { return As<float>(m_stream.Take()); }
    std::uint16_t ReadUInt16() override { return As<std::uint16_t>(m_stream.Take()); }
    std::uint32_t ReadUInt32() override { return As<std::uint32_t>(m_stream.Take()); }
    std::uint64_t ReadUInt64() override { return As<std::uint64_t>(m_stream.Take()); }
    /// A missing item reads as an empty text.
    std::string ReadString() override;

    [[nodiscard]] bool Finished() const override { return std::holds_alternative<std::monostate>(m_stream.Peek()); }

private:
    template <class T>
    static T As(IPhotonStream::Item item) {
        if (!std::holds_alternative<T>(item)) {
            ThrowWrongType();
        }
        return std::get<T>(std::move(item));
    }
    [[noreturn]] static void ThrowWrongType();

    IPhotonStream& m_stream;
};

} // namespace Orvane::IO
