#pragma once

#include "framework/core/serialization/IReader.h"
#include "framework/core/serialization/IWriter.h"

#include <optional>
#include <string>

namespace Orvane::WebSockets {

/// The body of an outgoing message: one string, and nothing else.
class WebSocketsTextWriter : public IO::IWriter {
public:
    /// Takes a string once; any other value, or a second string, fails.
    void WriteValue(const IO::Primitive& value) override;
    void WriteBytes(std::span<const std::uint8_t> bytes) override;
    void WriteShortFloat(float value) override;

    /// Empty until written.
    [[nodiscard]] const std::optional<std::string>& Content() const { return m_content; }
    [[nodiscard]] std::string ToString() const { return m_content.value_or(""); }

private:
    std::optional<std::string> m_content;
};

/// The body of an incoming message: its whole text, as often as it is asked for.
class WebSocketsTextReader : public IO::IReader {
public:
    explicit WebSocketsTextReader(std::string content) : m_content(std::move(content)) {}

    std::string ReadString() override;
    [[nodiscard]] bool Finished() const override { return m_finished; }

    bool ReadBoolean() override;
    std::uint8_t ReadByte() override;
    IO::Bytes ReadBytes(int count) override;
    double ReadDouble() override;
    std::int16_t ReadInt16() override;
    std::int32_t ReadInt32() override;
    std::int64_t ReadInt64() override;
    float ReadSingle() override;
    std::uint16_t ReadUInt16() override;
    std::uint32_t ReadUInt32() override;
    std::uint64_t ReadUInt64() override;
    float ReadShortFloat() override;

private:
    std::string m_content;
    bool m_finished = false;
};

} // namespace Orvane::WebSockets
