#pragma once

#include "multiplayer/physics/shapes/ISupportMappable.h"
#include "multiplayer/physics/util/ConcurrentEvent.h"

#include <any>
#include <vector>

namespace Rigid::Collision::Shapes {

class Multishape;

/// The geometry of a body in its own space, with its mass properties at density 1. Bodies may share one.
class Shape : public ISupportMappable {
public:
    /// Raised after any change of dimensions.
    ConcurrentEvent<> ShapeUpdated;
    /// Free for the caller.
    std::any Tag;

    [[nodiscard]] const RMatrix& Inertia() const { return m_inertia; }
    [[nodiscard]] float Mass() const { return m_mass; }
    [[nodiscard]] const RBBox& BoundingBox() const { return m_boundingBox; }

    [[nodiscard]] RVector SupportCenter() const override { return RVector::Zero; }
    [[nodiscard]] virtual RBBox GetBoundingBox(const RMatrix& orientation) const;
    /// Null for a convex shape.
    [[nodiscard]] virtual const Multishape* AsMultishape() const { return nullptr; }

    /// Appends three corners for each triangle of an approximate hull. A negative threshold means 4.
    virtual void MakeHull(std::vector<RVector>& points, int generationThreshold) const;

    /// Recomputes the box and the mass properties, and tells the bodies.
    virtual void UpdateShape();

protected:
    struct MassProperties {
        float mass;
        RVector inertiaDiagonal;
    };

    [[nodiscard]] static MassProperties SolidBox(const RVector& size);
    [[nodiscard]] virtual MassProperties CalculateMassInertia() const = 0;

private:
    RMatrix m_inertia = RMatrix::Identity;
    float m_mass = 1;
    RBBox m_boundingBox = RBBox::LargeBox;
};

} // namespace Rigid::Collision::Shapes
