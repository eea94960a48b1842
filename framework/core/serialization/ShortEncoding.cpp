/*
 * Packs a float into 16 bits, six for the fraction, and unpacks it, moving values one away from
 * zero so that the whole part carries the sign.
 */
#include "framework/core/serialization/ShortEncoding.h"

#include "support/Numbers.h"

#include <cmath>

namespace Orvane::IO::ShortEncoding {

namespace {

constexpr int kFractionBits = 6;
constexpr int kSteps = 1 << kFractionBits;

} // namespace

std::int16_t Encode(float value) {
    // The sign travels with the whole part, which is therefore kept away from zero.
    const float shifted = value + (value < 0 ? -1.0f : 1.0f);
    const int whole = Support::Truncate(shifted);
    // Cuts the fraction down: 1.51 becomes 2.51, whole 2, fraction 32, code 160, and decodes as
    // 1.5.
    const int fraction = Support::Truncate(std::abs(shifted - static_cast<float>(whole)) * kSteps);
    return static_cast<std::int16_t>(static_cast<unsigned>(whole) << kFractionBits | static_cast<unsigned>(fraction));
}

float Decode(std::int16_t code) {
    const int whole = code >> kFractionBits;
    const int sign = (whole > 0) - (whole < 0);
    // For -0.25 the code is -48: whole -1, fraction 16, so -1.25 here and -0.25 after the shift
    // back.
    const float shifted = static_cast<float>(whole) + static_cast<float>((code & (kSteps - 1)) * sign) / kSteps;
    return shifted < 0 ? shifted + 1 : shifted - 1;
}

} // namespace Orvane::IO::ShortEncoding
