/*
 * Finds the closest body along a ray or a segment. The ray overload does the work: it shortens the
 * ray to what the world can hold, asks the collision system, and turns the engine's fraction back
 * into a distance. The segment overload calls it with a unit direction and rescales the result to
 * the segment.
 */
#include "multiplayer/physics/PhysicsRaycast.h"

#include "multiplayer/physics/PhysicsRigidBody.h"
#include "multiplayer/physics/PhysicsWorld.h"
#include "support/Exceptions.h"

#include <algorithm>
#include <cmath>

namespace Orvane::Physics::PhysicsRaycast {
namespace {

/// A distance from the point beyond which the world holds nothing.
float Reach(const RVector& point, const PhysicsWorld& world) {
    // Starting from the point itself makes the diagonal cover the way from it to the farthest
    // body. From the origin, with one body box reaching to (3, 4, 0), the result is 5; an empty
    // world gives 0.
    Rigid::RBBox all(point, point);
    for (const auto& body : world.GetWorld().RigidBodies()) {
        all = Rigid::RBBox::CreateMerged(all, body->BoundingBox());
    }
    return all.Size().Length();
}

PhysicsRigidBody* TaggedOwner(const RigidBody& body) {
    PhysicsRigidBody* owner = PhysicsRigidBody::OwnerOf(body);
    // OwnerOf returns null both for an empty tag and for a foreign one, so the tag itself has to
    // tell them apart.
    if (owner == nullptr && body.Tag.has_value()) {
        throw Support::InvalidCastException("The tag of the body that the ray hit is no PhysicsRigidBody.");
    }
    return owner;
}

} // namespace

std::optional<Result> Raycast(const Ray& ray, float maxDistance, const PhysicsWorld& world) {
    // Meshes are searched only as far as the direction is long, and an endless direction would overflow.
    const float length = std::min(maxDistance, Reach(ray.Origin, world));
    // Written as a negation so that NaN is turned away along with zero and negative lengths.
    if (!(length > 0) || ray.Direction().IsZero()) {
        return std::nullopt;
    }
    const auto hit = world.GetWorld().GetCollisionSystem().Raycast(ray.Origin, ray.Direction() * length, ray.LayerMask);
    // The fraction counts along the scaled direction: 0.25 of a length of 20 is a distance of 5.
    // Hits past the requested distance are dropped.
    if (!hit || hit->fraction * length > maxDistance) {
        return std::nullopt;
    }
    return Result{TaggedOwner(*hit->body), hit->normal, hit->fraction * length};
}

std::optional<Result> Raycast(const RVector& start, const RVector& end, const PhysicsWorld& world, int layerMask) {
    const RVector delta = end - start;
    const float length = std::hypot(delta.X, delta.Y, delta.Z);
    auto result = Raycast(Ray(start, {delta.X / length, delta.Y / length, delta.Z / length}, layerMask), length, world);
    if (result) {
        // From distance to share: a hit at 4 on a segment of length 10 becomes 0.4.
        result->Fraction /= length;
    }
    return result;
}

std::pair<RVector, RVector> RaycastPointsFromRay(const Ray& ray, float maxDistance) {
    return {ray.Origin, ray.Origin + ray.Direction() * maxDistance};
}

} // namespace Orvane::Physics::PhysicsRaycast
