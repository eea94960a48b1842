/*
 * Builds the physics shape that matches a host collider, chosen by the collider's dynamic type.
 * Box, sphere and capsule hand over their dimensions as they are, while a mesh goes through
 * MeshOf, which applies the scale and turns the winding round.
 */
#include "multiplayer/physics/PhysicsModelExtensions.h"

#include "host/scene/Transform.h"
#include "multiplayer/physics/HostColliders.h"
#include "multiplayer/physics/PhysicsShapes.h"
#include "support/Exceptions.h"

namespace Orvane::Physics::PhysicsModelExtensions {
namespace {

std::shared_ptr<IPhysicsShape> MeshOf(const MeshCollider& collider) {
    // The scale is baked into the copied vertices, so a later change of scale or vertices needs a
    // new conversion.
    const Host::Vector3 scale = collider.GetTransform().LocalScale();
    std::vector<RVector> vertices;
    for (const Host::Vector3& vertex : collider.vertices) {
        vertices.push_back(ToPhysics(vertex * scale));
    }
    // The host winds its triangles for a normal that points out, the engine for one that points in.
    std::vector<TriangleVertexIndices> triangles;
    for (std::size_t i = 0; i + 2 < collider.indices.size(); i += 3) {
        // Reversing the order flips the normal: the triangle 0, 1, 2 becomes 2, 1, 0.
        triangles.push_back({collider.indices[i + 2], collider.indices[i + 1], collider.indices[i]});
    }
    return std::make_shared<PhysicsMeshShape>(std::move(vertices), std::move(triangles));
}

} // namespace

// The casts also accept derived classes, which are converted as the base that matches first.
std::shared_ptr<IPhysicsShape> ToPhysics(const Host::Collider& collider) {
    if (const auto* box = dynamic_cast<const Host::BoxCollider*>(&collider)) {
        return std::make_shared<PhysicsBoxShape>(ToPhysics(box->size));
    }
    if (const auto* sphere = dynamic_cast<const Host::SphereCollider*>(&collider)) {
        return std::make_shared<PhysicsSphereShape>(sphere->radius);
    }
    if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        // The shape takes the length without the caps. A height of 2 with a radius of 0.5 gives a
        // shaft of 1.
        return std::make_shared<PhysicsCapsuleShape>(capsule->ShaftLength(), capsule->radius);
    }
    if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        return MeshOf(*mesh);
    }
    throw Support::InvalidOperationException("Could not convert the Host collider.");
}

} // namespace Orvane::Physics::PhysicsModelExtensions
