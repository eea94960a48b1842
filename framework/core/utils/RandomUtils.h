#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// Random numbers and ids from the host's generator, and secrets from the operating system.
namespace Orvane::Utils::RandomUtils {

/// Differs between runs.
[[nodiscard]] int GetRandomSeed();

[[nodiscard]] float Range(float min, float max);
/// `max` is excluded.
[[nodiscard]] int Range(int min, int max);
[[nodiscard]] std::uint32_t GenerateUint();
/// The timestamp above 31 random bits.
[[nodiscard]] std::uint64_t GenerateUserId();

/// A new random GUID. The format is "D" (with hyphens) or "N" (without).
[[nodiscard]] std::string GetUuid(std::string_view format = "D");
/// Of the shape "xxxxxxxx-xxxx-4xxx-8000-0000xxxxxxxx".
[[nodiscard]] std::string GenerateSecurityToken();
[[nodiscard]] std::string GenerateClientToken();

} // namespace Orvane::Utils::RandomUtils
