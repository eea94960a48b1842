#pragma once

#include "host/ui/Raycaster.h"

#include <algorithm>
#include <vector>

// The two kinds of collider that only levels with physics need. The host itself has the box and the sphere.
namespace Orvane::Physics {

/// A capsule along the y axis.
class CapsuleCollider : public Host::Collider {
public:
    /// From tip to tip.
    float height = 2;
    float radius = 0.5f;

    /// The height without the caps. A capsule that is too low for them is a sphere.
    [[nodiscard]] float ShaftLength() const { return std::max(height - 2 * radius, 0.f); }

    void Describe(Host::Fields& fields) override;

protected:
    [[nodiscard]] std::optional<Host::RaycastHit> Intersect(const Host::Ray& local) const override;
};

/// Triangles whose normals, (b - a) × (c - a), point outwards.
class MeshCollider : public Host::Collider {
public:
    std::vector<Host::Vector3> vertices;
    /// Three for each triangle.
    std::vector<int> indices;

    void Describe(Host::Fields& fields) override;

protected:
    [[nodiscard]] std::optional<Host::RaycastHit> Intersect(const Host::Ray& local) const override;
};

} // namespace Orvane::Physics
