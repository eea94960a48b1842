/*
 * Draws from two sources: the ranges, the unsigned number and the low bits of the user id use the
 * host's general generator, while the seed, the GUIDs and the tokens use its secure random bytes.
 * The secure texts start as a fixed shape whose placeholders are then replaced.
 */
#include "framework/core/utils/RandomUtils.h"

#include "framework/core/utils/TimeUtils.h"
#include "host/Random.h"
#include "support/Exceptions.h"
#include "support/Text.h"

#include <array>
#include <bit>
#include <limits>
#include <vector>

namespace Orvane::Utils::RandomUtils {
namespace {

/// Replaces each x with a random hex digit, and each y with one from 8 to b.
std::string FillSecretly(std::string shape) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    // One byte for each character, fixed ones included, so that both share an index.
    std::vector<std::uint8_t> noise(shape.size());
    Host::FillWithSecureRandom(noise);
    for (std::size_t i = 0; i < shape.size(); ++i) {
        if (shape[i] == 'x') {
            shape[i] = kDigits[noise[i] % 16];
        } else if (shape[i] == 'y') {
            shape[i] = kDigits[8 + noise[i] % 4];
        }
    }
    return shape;
}

} // namespace

int GetRandomSeed() {
    std::array<std::uint8_t, sizeof(int)> bytes;
    Host::FillWithSecureRandom(bytes);
    return std::bit_cast<int>(bytes);
}

float Range(float min, float max) {
    return Host::GetRandom().Range(min, max);
}

int Range(int min, int max) {
    return Host::GetRandom().Range(min, max);
}

std::uint32_t GenerateUint() {
    // The cast wraps negative draws into the upper half: -1 becomes 0xFFFFFFFF.
    return static_cast<std::uint32_t>(Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::uint64_t GenerateUserId() {
    // The mask keeps the random part clear of the shifted timestamp: timestamp 1 with random 5
    // gives 2147483653.
    return static_cast<std::uint64_t>(TimeUtils::Timestamp()) << 31 | (GenerateUint() & 0x7FFFFFFF);
}

std::string GetUuid(std::string_view format) {
    const std::string uuid = FillSecretly("xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx");
    if (format.empty() || format == "D") {
        return uuid;
    }
    if (format == "N") {
        return Support::ReplaceAll(uuid, "-", "");
    }
    // The comparison is exact, so a lower-case "n" ends here too.
    throw Support::FormatException("Unknown GUID format.");
}

std::string GenerateSecurityToken() {
    return FillSecretly("xxxxxxxx-xxxx-4xxx-8000-0000xxxxxxxx");
}

std::string GenerateClientToken() {
    return GenerateSecurityToken();
}

} // namespace Orvane::Utils::RandomUtils
