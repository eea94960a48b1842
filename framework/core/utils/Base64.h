#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The standard alphabet, with padding.
namespace Orvane::Utils::Base64 {

[[nodiscard]] std::string Encode(std::span<const std::uint8_t> bytes);
/// Throws `FormatException`.
[[nodiscard]] std::vector<std::uint8_t> Decode(std::string_view text);

} // namespace Orvane::Utils::Base64
