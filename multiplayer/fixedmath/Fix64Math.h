#pragma once

#include "support/Fix64.h"

/// Deterministic 3D math. Saturation and rounding make a result depend on the order of evaluation, and peers must get
/// the same bits, so no formula of this namespace may be regrouped.
namespace Orvane::FixedMath {

using Support::Fix64;

namespace Fix64Math {

inline constexpr Fix64 Pi = Fix64::Pi;
inline constexpr Fix64 PiOver2 = Fix64::PiOver2;
inline constexpr Fix64 Half = Fix64::Half;
/// Pi / 180.
inline constexpr Fix64 Deg2RadFactor = Fix64::FromRaw(74961321);
/// 1 / 1000.
inline constexpr Fix64 Epsilon = Fix64::FromRaw(4294967);

[[nodiscard]] constexpr Fix64 Deg2Rad(Fix64 angle) {
    return Deg2RadFactor * angle;
}
[[nodiscard]] constexpr Fix64 Min(Fix64 a, Fix64 b) {
    return a < b ? a : b;
}
[[nodiscard]] constexpr Fix64 Max(Fix64 a, Fix64 b) {
    return a > b ? a : b;
}
[[nodiscard]] constexpr Fix64 Max(Fix64 a, Fix64 b, Fix64 c) {
    return Max(Max(a, b), c);
}

/// The minimum wins when the bounds are the wrong way round.
[[nodiscard]] constexpr Fix64 Clamp(Fix64 value, Fix64 min, Fix64 max) {
    return Max(Min(value, max), min);
}

} // namespace Fix64Math

} // namespace Orvane::FixedMath
