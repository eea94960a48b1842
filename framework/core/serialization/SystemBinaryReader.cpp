/*
 * Decodes little-endian numbers and length-prefixed strings from a stream, moving its position on
 * with each read. Numbers go through `ReadNumber`, which throws if the stream ends early, whereas
 * `ReadBytes` returns what there is. Strings therefore check their length against the bytes left
 * before they read.
 */
#include "framework/core/serialization/SystemBinaryReader.h"

#include "support/Exceptions.h"
#include "support/Text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>

namespace Orvane::IO {

namespace {

static_assert(std::endian::native == std::endian::little, "Numbers are read as they lie on the wire.");

constexpr int kMaxLengthBytes = 5;

[[noreturn]] void ThrowEndOfStream() {
    throw Support::EndOfStreamException("Unable to read beyond the end of the stream.");
}

} // namespace

template <class Number>
Number SystemBinaryReader::ReadNumber() {
    std::array<std::uint8_t, sizeof(Number)> bytes;
    // A short read has already moved the position, so a caller that catches the exception cannot
    // simply retry from the same place.
    if (m_stream.Read(bytes) != bytes.size()) {
        ThrowEndOfStream();
    }
    return std::bit_cast<Number>(bytes);
}

bool SystemBinaryReader::ReadBoolean() {
    return ReadByte() != 0;
}

std::uint8_t SystemBinaryReader::ReadByte() {
    return ReadNumber<std::uint8_t>();
}

double SystemBinaryReader::ReadDouble() {
    return ReadNumber<double>();
}

std::int16_t SystemBinaryReader::ReadInt16() {
    return ReadNumber<std::int16_t>();
}

std::int32_t SystemBinaryReader::ReadInt32() {
    return ReadNumber<std::int32_t>();
}

std::int64_t SystemBinaryReader::ReadInt64() {
    return ReadNumber<std::int64_t>();
}

float SystemBinaryReader::ReadSingle() {
    return ReadNumber<float>();
}

std::uint16_t SystemBinaryReader::ReadUInt16() {
    return ReadNumber<std::uint16_t>();
}

std::uint32_t SystemBinaryReader::ReadUInt32() {
    return ReadNumber<std::uint32_t>();
}

std::uint64_t SystemBinaryReader::ReadUInt64() {
    return ReadNumber<std::uint64_t>();
}

Bytes SystemBinaryReader::ReadBytes(int count) {
    if (count < 0) {
        throw Support::ArgumentOutOfRangeException("A byte count must not be negative.");
    }
    // Capped by what is left, so a huge count near the end of the stream does not allocate a huge
    // buffer.
    Bytes bytes(std::min<std::size_t>(count, BytesLeft()));
    bytes.resize(m_stream.Read(bytes));
    return bytes;
}

std::string SystemBinaryReader::ReadString() {
    const std::size_t length = ReadStringLength();
    // `ReadBytes` would return a shorter text without complaint, so a cut string has to be caught
    // here.
    if (length > BytesLeft()) {
        ThrowEndOfStream();
    }
    const Bytes bytes = ReadBytes(static_cast<int>(length));
    std::string_view rest(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string text;
    text.reserve(length);
    while (!rest.empty()) {
        Support::AppendUtf8(text, Support::TakeCodePoint(rest));
    }
    return text;
}

std::size_t SystemBinaryReader::ReadStringLength() {
    std::uint64_t length = 0;
    for (int i = 0; i < kMaxLengthBytes; ++i) {
        const std::uint8_t byte = ReadByte();
        // Low groups come first: bytes 0xAC 0x02 give 44 + (2 << 7) = 300. The sum has 64 bits so
        // that the fifth group, shifted by 28, keeps its high bits for the range check.
        length |= std::uint64_t{byte & 0x7Fu} << (7 * i);
        // Four groups hold at most 28 bits, so only the fifth byte can exceed the limit, and the
        // loop then ends in the exception. The limit also lets `ReadString` cast the length to
        // `int`.
        if (byte < 0x80 && length <= std::numeric_limits<std::int32_t>::max()) {
            return length;
        }
    }
    throw Support::FormatException("The length of a string is malformed.");
}

std::size_t SystemBinaryReader::BytesLeft() const {
    const std::size_t length = m_stream.Length();
    // A stream positioned past its length counts as having nothing left instead of wrapping to a
    // huge number.
    return length - std::min(m_stream.Position(), length);
}

} // namespace Orvane::IO
