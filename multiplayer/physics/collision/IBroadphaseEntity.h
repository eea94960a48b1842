#pragma once

#include "multiplayer/physics/Rigid.h"

namespace Rigid::Collision {

/// What the broad phase sees of a body.
class IBroadphaseEntity {
public:
    virtual ~IBroadphaseEntity() = default;

    /// In world space.
    [[nodiscard]] virtual const RBBox& BoundingBox() const = 0;
    [[nodiscard]] virtual bool IsStaticOrInactive() const = 0;
    [[nodiscard]] virtual bool IsStaticNonKinematicOrInactive() const = 0;
    /// True for scenery.
    [[nodiscard]] virtual bool IsStaticNonKinematic() const = 0;
    [[nodiscard]] virtual int LayerIndex() const = 0;
    virtual void SetLayerIndex(int layer) = 0;
};

} // namespace Rigid::Collision
