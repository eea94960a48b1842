#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace Rigid::LinearMath::RMath {

inline constexpr float Pi = 3.1415927f;
inline constexpr float PiOver2 = 1.5707964f;
inline constexpr float Epsilon = 1.1920929e-12f;

[[nodiscard]] inline float Sqrt(float value) {
    return std::sqrt(value);
}
[[nodiscard]] constexpr float Min(float a, float b) {
    return a < b ? a : b;
}
[[nodiscard]] constexpr float Max(float a, float b) {
    return a > b ? a : b;
}
[[nodiscard]] constexpr float Max(float a, float b, float c) {
    return Max(Max(a, b), c);
}

/// The minimum wins when the bounds are the wrong way round.
[[nodiscard]] constexpr float Clamp(float value, float min, float max) {
    return Max(Min(value, max), min);
}

[[nodiscard]] constexpr float Lerp(float a, float b, float t) {
    return b * t + (1 - t) * a;
}

/// -1, 0 or 1.
[[nodiscard]] constexpr float Sign(float value) {
    return static_cast<float>((value > 0) - (value < 0));
}

/// The bit pattern, except that both zeros give 0 because they compare equal.
[[nodiscard]] constexpr std::int32_t Hash(float value) {
    return value == 0 ? 0 : std::bit_cast<std::int32_t>(value);
}

} // namespace Rigid::LinearMath::RMath
