#pragma once

#include "multiplayer/physics/shapes/ISupportMappable.h"

#include <optional>

/// Distance queries on convex shapes, after Gilbert, Johnson and Keerthi. They keep no state.
namespace Rigid::Collision::GJKCollide {

inline constexpr int MaxIterations = 15;

struct Separation {
    RVector point1;
    RVector point2;
    /// From the second shape towards the first.
    RVector normal;
};

struct RayHit {
    /// The hit lies at origin + fraction × direction.
    float fraction = 0;
    /// Zero for a ray that starts inside.
    RVector normal;
};

/// Meaningless for shapes that overlap.
[[nodiscard]] Separation ClosestPoints(const PlacedShape& shape1, const PlacedShape& shape2);

/// The ray has no end.
[[nodiscard]] std::optional<RayHit> Raycast(const PlacedShape& shape, const RVector& origin, const RVector& direction);

/// Whether the point lies inside.
[[nodiscard]] bool Pointcast(const PlacedShape& shape, const RVector& point);

} // namespace Rigid::Collision::GJKCollide
