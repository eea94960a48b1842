/*
 * Turns vectors by a quaternion, and gets a rotation's forward, up and right directions by turning
 * the matching unit axes.
 */
#pragma once

#include "multiplayer/fixedmath/Fix64Quaternion.h"
#include "multiplayer/fixedmath/Fix64Vector.h"

/// The directions that a fixed-point rotation faces.
namespace Orvane::FixedMath::Fix64QuaternionExtension {

// Expands q·v·q⁻¹ into two cross products, which holds only for a unit quaternion. With q = (0, 1,
// 0, 0) and v = (0, 0, 1), twist is (2, 0, 0) and the result (0, 0, -1).
[[nodiscard]] constexpr Fix64Vector RotateVector(const Fix64Quaternion& q, const Fix64Vector& v) {
    const Fix64Vector axis{q.x, q.y, q.z};
    const Fix64Vector twist = Fix64Vector::Cross(axis, v) * Fix64(2);
    return v + twist * q.w + Fix64Vector::Cross(axis, twist);
}

[[nodiscard]] constexpr Fix64Vector Forward(const Fix64Quaternion& q) {
    return RotateVector(q, Fix64Vector::Forward);
}

[[nodiscard]] constexpr Fix64Vector Up(const Fix64Quaternion& q) {
    return RotateVector(q, Fix64Vector::Up);
}

[[nodiscard]] constexpr Fix64Vector Right(const Fix64Quaternion& q) {
    return RotateVector(q, Fix64Vector::Right);
}

} // namespace Orvane::FixedMath::Fix64QuaternionExtension
