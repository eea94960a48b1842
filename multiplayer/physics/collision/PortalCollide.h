#pragma once

#include "multiplayer/physics/shapes/ISupportMappable.h"

#include <optional>

/// The contact test between two convex shapes: Minkowski portal refinement.
namespace Rigid::Collision::PortalCollide {

inline constexpr float CollideEpsilon = 1e-4f;
inline constexpr int MaximumIterations = 34;

struct Overlap {
    /// Midway between the two surfaces.
    RVector point;
    /// From the second shape towards the first. Nearly zero when the portal collapsed, which takes flat shapes.
    RVector normal;
    float penetration = 0;
};

[[nodiscard]] std::optional<Overlap> Detect(const PlacedShape& shape1, const PlacedShape& shape2);

} // namespace Rigid::Collision::PortalCollide
