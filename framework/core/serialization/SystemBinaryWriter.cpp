/*
 * Encodes primitives onto a stream, choosing the form by the type held in the variant. Text gets a
 * byte length in front, a single character does not, and numbers are copied as raw bytes.
 */
#include "framework/core/serialization/SystemBinaryWriter.h"

#include "support/Algorithms.h"
#include "support/Exceptions.h"
#include "support/Text.h"

#include <array>
#include <bit>

namespace Orvane::IO {

static_assert(std::endian::native == std::endian::little, "Numbers are written as they lie in memory.");

void SystemBinaryWriter::WriteValue(const Primitive& value) {
    // The two exact overloads win over the generic one, which would otherwise write a character as
    // two raw bytes.
    std::visit(Support::Overloaded{
                   [this](char16_t character) { WriteCharacter(character); },
                   [this](std::string_view text) { WriteString(text); },
                   [this](auto number) { WriteBytes(std::bit_cast<std::array<std::uint8_t, sizeof number>>(number)); },
               },
               value);
}

void SystemBinaryWriter::WriteCharacter(char16_t character) {
    if (character >= 0xD800 && character <= 0xDFFF) {
        throw Support::ArgumentException("Half of a surrogate pair cannot be written.");
    }
    WriteUtf8(Support::ToUtf8({&character, 1}));
}

void SystemBinaryWriter::WriteString(std::string_view text) {
    std::size_t length = text.size();
    // Low seven bits go first, with the high bit set while more follow: 300 is written as 0xAC
    // 0x02, and 0 as a single zero byte.
    for (; length >= 0x80; length >>= 7) {
        Write(static_cast<std::uint8_t>(length | 0x80));
    }
    Write(static_cast<std::uint8_t>(length));
    WriteUtf8(text);
}

void SystemBinaryWriter::WriteUtf8(std::string_view text) {
    WriteBytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

} // namespace Orvane::IO
