#pragma once

#include "multiplayer/physics/Rigid.h"

namespace Orvane::Physics {

using Rigid::RMatrix;
using Rigid::RQuaternion;
using Rigid::RVector;

/// A half-line, with the layers that it is meant to test.
class Ray {
public:
    Ray() = default;
    Ray(const RVector& origin, const RVector& direction, int layerMask) : Origin(origin), LayerMask(layerMask) {
        SetDirection(direction);
    }

    RVector Origin;
    int LayerMask = 0;

    /// Of unit length, or zero when no direction was given.
    [[nodiscard]] const RVector& Direction() const { return m_direction; }
    void SetDirection(const RVector& direction) {
        m_direction = direction.IsZero() ? RVector::Zero : RVector::Normalize(direction);
    }

    bool operator==(const Ray&) const = default;

private:
    RVector m_direction;
};

} // namespace Orvane::Physics
