#pragma once

#include "multiplayer/physics/Rigid.h"

namespace Rigid::Collision {

/// A convex set as the narrow phase knows it, in its own space.
class ISupportMappable {
public:
    virtual ~ISupportMappable() = default;

    /// A point that lies farthest along the direction, which may have any length.
    [[nodiscard]] virtual RVector SupportMapping(const RVector& direction) const = 0;
    /// A point inside.
    [[nodiscard]] virtual RVector SupportCenter() const = 0;
};

/// A convex set placed in the world.
struct PlacedShape {
    const ISupportMappable& shape;
    RMatrix orientation;
    RVector position;

    [[nodiscard]] RVector SupportMapTransformed(const RVector& direction) const {
        return ToWorld(shape.SupportMapping(RVector::TransposedTransform(direction, orientation)));
    }
    [[nodiscard]] RVector Center() const { return ToWorld(shape.SupportCenter()); }
    [[nodiscard]] RVector ToWorld(const RVector& point) const {
        return RVector::Transform(point, orientation) + position;
    }
};

} // namespace Rigid::Collision
