#pragma once

#include "multiplayer/physics/Rigid.h"

namespace Rigid::Dynamics {

/// A rule between bodies that the solver satisfies with impulses, a little better in each iteration.
class IConstraint {
public:
    virtual ~IConstraint() = default;

    [[nodiscard]] virtual RigidBody* Body1() const = 0;
    /// Null for a rule on a single body.
    [[nodiscard]] virtual RigidBody* Body2() const = 0;

    /// Runs once a step, and starts from the impulse of the step before.
    virtual void PrepareForIteration(float timestep) = 0;
    virtual void Iterate() = 0;
};

} // namespace Rigid::Dynamics
