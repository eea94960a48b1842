/*
 * Turns the fixed axis vectors of RVector with RotateVector, which takes the quaternion to have
 * unit length; a zero quaternion leaves the axis as it is.
 */
#pragma once

#include "multiplayer/physics/math/RQuaternion.h"
#include "multiplayer/physics/math/RVector.h"

/// The directions that a rotation faces.
namespace Rigid::LinearMath::QuaternionExtension {

[[nodiscard]] inline RVector Forward(const RQuaternion& q) {
    return q.RotateVector(RVector::Forward);
}

[[nodiscard]] inline RVector Up(const RQuaternion& q) {
    return q.RotateVector(RVector::Up);
}

[[nodiscard]] inline RVector Right(const RQuaternion& q) {
    return q.RotateVector(RVector::Right);
}

} // namespace Rigid::LinearMath::QuaternionExtension
