/*
 * Wraps OpenSSL's block codec, whose sizes come in whole groups of three bytes and four
 * characters, and corrects its decoded length for padding.
 */
#include "framework/core/utils/Base64.h"

#include "support/Exceptions.h"
#include "support/Text.h"

#include <openssl/evp.h>

namespace Orvane::Utils::Base64 {

std::string Encode(std::span<const std::uint8_t> bytes) {
    // Each begun group of three bytes takes four characters, so 4 bytes need 8. OpenSSL also
    // writes a closing zero, which lands on the string's own terminator.
    std::string text((bytes.size() + 2) / 3 * 4, '\0');
    EVP_EncodeBlock(reinterpret_cast<std::uint8_t*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
    return text;
}

std::vector<std::uint8_t> Decode(std::string_view text) {
    text = Support::Trim(text);
    if (text.empty()) {
        return {};
    }
    const std::size_t padding = text.size() - Support::TrimEnd(text, "=").size();
    std::vector<std::uint8_t> bytes(text.size());
    const int size = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const std::uint8_t*>(text.data()),
                                     static_cast<int>(text.size()));
    // A failure gives -1. Padding is decoded as zero bytes: "QQ==" yields 3, less 2 for the
    // padding, which leaves 1.
    if (size < 3 || padding > 2) {
        throw Support::FormatException("The text is not valid Base64.");
    }
    bytes.resize(size - padding);
    return bytes;
}

} // namespace Orvane::Utils::Base64
