/*
 * Lets host rays hit capsules and triangle meshes. Both Intersect methods work on a ray in the
 * collider's own space and return a distance with a normal, or nothing. The capsule is handed to
 * the engine's GJK raycast, while the mesh runs IntersectTriangle on its triangles and keeps the
 * nearest hit.
 */
#include "multiplayer/physics/HostColliders.h"

#include "host/assets/Fields.h"
#include "multiplayer/physics/PhysicsModelExtensions.h"
#include "multiplayer/physics/collision/GJKCollide.h"
#include "multiplayer/physics/shapes/ConvexShapes.h"

namespace Orvane::Physics {
namespace {

using Host::Vector3;
using PhysicsModelExtensions::ToHost;
using PhysicsModelExtensions::ToPhysics;

/// Only the front of a triangle can be hit.
std::optional<Host::RaycastHit> IntersectTriangle(const Host::Ray& ray, Vector3 a, Vector3 b, Vector3 c) {
    // Not yet of unit length, which does no harm: the length cancels in the division below, and
    // the other tests only look at signs.
    const Vector3 normal = glm::cross(b - a, c - a);
    const float approach = glm::dot(ray.direction, normal);
    const float height = glm::dot(ray.origin - a, normal);
    // Rejects rays that run parallel to the plane or leave through the back, and origins behind
    // it. A degenerate triangle has a zero normal, so approach is 0 and it ends here too, before
    // the division.
    if (approach >= 0 || height < 0) {
        return std::nullopt;
    }
    // For a triangle in the plane z = 0 facing +z, a ray from z = 2 along (0, 0, -1) has height 2
    // and approach -1, so the distance is 2.
    const float distance = -height / approach;
    const Vector3 point = ray.PointAt(distance);
    // Tells whether the point lies on the inner side of an edge. A point exactly on the edge
    // counts, so a ray cannot slip between two triangles that share it.
    const auto within = [&](Vector3 from, Vector3 to) {
        return glm::dot(glm::cross(to - from, point - from), normal) >= 0;
    };
    if (!within(a, b) || !within(b, c) || !within(c, a)) {
        return std::nullopt;
    }
    return Host::RaycastHit{.distance = distance, .normal = glm::normalize(normal)};
}

} // namespace

void CapsuleCollider::Describe(Host::Fields& fields) {
    Collider::Describe(fields);
    fields("height", height);
    fields("radius", radius);
}

std::optional<Host::RaycastHit> CapsuleCollider::Intersect(const Host::Ray& local) const {
    const Rigid::Collision::Shapes::CapsuleShape capsule(ShaftLength(), radius);
    // The ray is already local, so the capsule sits unrotated at the origin.
    const auto hit = Rigid::Collision::GJKCollide::Raycast({capsule, RMatrix::Identity, RVector::Zero},
                                                           ToPhysics(local.origin), ToPhysics(local.direction));
    if (!hit || hit->normal.IsZero()) {
        return std::nullopt;
    }
    return Host::RaycastHit{.distance = hit->fraction, .normal = ToHost(hit->normal)};
}

void MeshCollider::Describe(Host::Fields& fields) {
    Collider::Describe(fields);
    fields("vertices", vertices);
    fields("indices", indices);
}

std::optional<Host::RaycastHit> MeshCollider::Intersect(const Host::Ray& local) const {
    std::optional<Host::RaycastHit> closest;
    // Adding to i instead of subtracting from the unsigned size keeps an empty list from wrapping
    // around. An incomplete last triangle is ignored: 7 indices give the triangles at 0 and 3.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const auto hit =
            IntersectTriangle(local, vertices.at(indices[i]), vertices.at(indices[i + 1]), vertices.at(indices[i + 2]));
        if (hit && (!closest || hit->distance < closest->distance)) {
            closest = hit;
        }
    }
    return closest;
}

} // namespace Orvane::Physics
