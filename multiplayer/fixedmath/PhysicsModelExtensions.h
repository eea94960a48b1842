#pragma once

#include "host/Math.h"
#include "multiplayer/fixedmath/Fix64Quaternion.h"
#include "multiplayer/fixedmath/Fix64Vector.h"

/// The only place where fixed point meets floating point. About seven digits survive the way there and back.
namespace Orvane::FixedMath::PhysicsModelExtensions {

[[nodiscard]] inline Host::Vector3 ToHost(const Fix64Vector& v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

[[nodiscard]] inline Host::Quaternion ToHost(const Fix64Quaternion& q) {
    return {static_cast<float>(q.w), static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z)};
}

[[nodiscard]] inline Fix64Vector ToFix(Host::Vector3 v) {
    return {Fix64(v.x), Fix64(v.y), Fix64(v.z)};
}

/// Does not normalise.
[[nodiscard]] inline Fix64Quaternion ToFix(Host::Quaternion q) {
    return {Fix64(q.x), Fix64(q.y), Fix64(q.z), Fix64(q.w)};
}

} // namespace Orvane::FixedMath::PhysicsModelExtensions
