#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Orvane::Utils::CryptographyUtils {

/// The digest of the text's UTF-16 units, low byte first, as eight groups of eight hex digits joined by dashes.
[[nodiscard]] std::string GetHashSha256(std::string_view text);

[[nodiscard]] constexpr int HashCombine(int combined, int hash) {
    const auto bits = [](int value) { return static_cast<std::uint32_t>(value); };
    return combined ^ static_cast<int>(bits(hash) + bits(combined) * 64 + bits(combined >> 2) + 486187739);
}

} // namespace Orvane::Utils::CryptographyUtils
