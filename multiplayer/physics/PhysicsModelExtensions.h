#pragma once

#include "host/Math.h"
#include "multiplayer/physics/Ray.h"

#include <memory>

namespace Host {
class Collider;
}

namespace Rigid::LinearMath {

namespace RVectorExtensions {

[[nodiscard]] inline RVector ToRigid(Host::Vector3 v) {
    return {v.x, v.y, v.z};
}
[[nodiscard]] inline RVector ToRigid(Host::Vector2 v) {
    return {v.x, v.y, 0};
}
[[nodiscard]] inline Host::Vector3 ToHost(const RVector& v) {
    return {v.X, v.Y, v.Z};
}
[[nodiscard]] inline Host::Vector2 ToHostVector2(const RVector& v) {
    return {v.X, v.Y};
}

} // namespace RVectorExtensions

namespace RQuaternionExtensions {

[[nodiscard]] inline Host::Quaternion ToHost(const RQuaternion& q) {
    return {q.W, q.X, q.Y, q.Z};
}

} // namespace RQuaternionExtensions

} // namespace Rigid::LinearMath

namespace Orvane::Physics {

class IPhysicsShape;

/// Conversions between the host's values and those of the physics layer.
namespace PhysicsModelExtensions {

using Rigid::LinearMath::RQuaternionExtensions::ToHost;
using Rigid::LinearMath::RVectorExtensions::ToHost;

[[nodiscard]] inline RVector ToPhysics(Host::Vector3 v) {
    return Rigid::LinearMath::RVectorExtensions::ToRigid(v);
}
[[nodiscard]] inline RQuaternion ToPhysics(Host::Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}

/// For a box, sphere, capsule or mesh collider; any other throws. The collider's centre is left out, and only a mesh
/// takes on the scale of its object.
[[nodiscard]] std::shared_ptr<IPhysicsShape> ToPhysics(const Host::Collider& collider);

} // namespace PhysicsModelExtensions

} // namespace Orvane::Physics
