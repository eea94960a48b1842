/*
 * Hashes the bytes StringUtils makes of a text and spells the digest in lower-case hex.
 */
#include "framework/core/utils/CryptographyUtils.h"

#include "framework/core/utils/StringUtils.h"

#include <fmt/format.h>
#include <openssl/sha.h>

#include <array>

namespace Orvane::Utils {

std::string CryptographyUtils::GetHashSha256(std::string_view text) {
    const auto bytes = StringUtils::GetBytes(text);
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest;
    SHA256(bytes.data(), bytes.size(), digest.data());

    std::string result;
    // A dash precedes bytes 4, 8 and so on to 28, so the result has 64 digits and 7 dashes.
    for (std::size_t i = 0; i < digest.size(); ++i) {
        result += fmt::format("{}{:02x}", i > 0 && i % 4 == 0 ? "-" : "", digest[i]);
    }
    return result;
}

} // namespace Orvane::Utils
