#pragma once

#include "multiplayer/physics/Ray.h"

#include <limits>
#include <optional>
#include <utility>

namespace Orvane::Physics {

class PhysicsRigidBody;
class PhysicsWorld;

/// The closest body on a ray or a segment. A hit on a body whose tag is neither empty nor a PhysicsRigidBody throws.
namespace PhysicsRaycast {

struct Result {
    /// Null for an engine body without a tag.
    PhysicsRigidBody* ObjectHit = nullptr;
    RVector HitNormal;
    float Fraction = 0;
};

/// The fraction is the distance from the ray's origin.
[[nodiscard]] std::optional<Result> Raycast(const Ray& ray, float maxDistance, const PhysicsWorld& world);
[[nodiscard]] inline std::optional<Result> Raycast(const Ray& ray, const PhysicsWorld& world) {
    return Raycast(ray, std::numeric_limits<float>::max(), world);
}

/// The fraction runs from 0 at the start to 1 at the end.
[[nodiscard]] std::optional<Result> Raycast(const RVector& start, const RVector& end, const PhysicsWorld& world,
                                            int layerMask);

/// The start and the end of the ray's first stretch.
[[nodiscard]] std::pair<RVector, RVector> RaycastPointsFromRay(const Ray& ray, float maxDistance);

} // namespace PhysicsRaycast

} // namespace Orvane::Physics
