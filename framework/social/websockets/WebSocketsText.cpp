/*
 * Implements a message body that consists of exactly one string. The writer stores the first
 * string it is given and the reader hands its text out whole; all other value types end in the
 * same exception.
 */
#include "framework/social/websockets/WebSocketsText.h"

#include "support/Exceptions.h"

namespace Orvane::WebSockets {
namespace {

// Being `noreturn` lets the value-returning readers below end with this call and no return
// statement.
[[noreturn]] void NotImplemented() {
    throw Support::NotSupportedException("A WebSocket message body holds one text only");
}

} // namespace

void WebSocketsTextWriter::WriteValue(const IO::Primitive& value) {
    const auto* text = std::get_if<std::string_view>(&value);
    // The type is checked before the duplicate, so a number fails as unsupported even when a
    // string is already stored.
    if (text == nullptr) {
        NotImplemented();
    }
    // A second string is refused rather than appended: after "a", writing "b" throws and the
    // content stays "a".
    if (m_content) {
        throw Support::InvalidOperationException("Writer content is already set");
    }
    // The argument is only a view, so the characters are copied to outlive the caller's buffer.
    m_content = std::string(*text);
}

void WebSocketsTextWriter::WriteBytes(std::span<const std::uint8_t>) {
    NotImplemented();
}

void WebSocketsTextWriter::WriteShortFloat(float) {
    NotImplemented();
}

std::string WebSocketsTextReader::ReadString() {
    // This only marks the text as read. The content is copied out, not moved, so a further call
    // returns the same text.
    m_finished = true;
    return m_content;
}

bool WebSocketsTextReader::ReadBoolean() {
    NotImplemented();
}
std::uint8_t WebSocketsTextReader::ReadByte() {
    NotImplemented();
}
IO::Bytes WebSocketsTextReader::ReadBytes(int) {
    NotImplemented();
}
double WebSocketsTextReader::ReadDouble() {
    NotImplemented();
}
std::int16_t WebSocketsTextReader::ReadInt16() {
    NotImplemented();
}
std::int32_t WebSocketsTextReader::ReadInt32() {
    NotImplemented();
}
std::int64_t WebSocketsTextReader::ReadInt64() {
    NotImplemented();
}
float WebSocketsTextReader::ReadSingle() {
    NotImplemented();
}
std::uint16_t WebSocketsTextReader::ReadUInt16() {
    NotImplemented();
}
std::uint32_t WebSocketsTextReader::ReadUInt32() {
    NotImplemented();
}
std::uint64_t WebSocketsTextReader::ReadUInt64() {
    NotImplemented();
}
float WebSocketsTextReader::ReadShortFloat() {
    NotImplemented();
}

} // namespace Orvane::WebSockets
