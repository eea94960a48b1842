#pragma once

#include "multiplayer/physics/dynamics/IConstraint.h"
#include "multiplayer/physics/util/IDebugDrawer.h"
#include "support/Object.h"

#include <memory>

namespace Rigid::Dynamics::Constraints {

/// A lasting rule between two bodies, which it keeps alive. Static bodies are never moved by it.
class Constraint : public Support::Object, public IConstraint, public IDebugDrawable {
public:
    using BodyPtr = std::shared_ptr<RigidBody>;

    [[nodiscard]] RigidBody* Body1() const final { return m_body1.get(); }
    [[nodiscard]] RigidBody* Body2() const final { return m_body2.get(); }

    /// A constraint sorts before those that were created earlier.
    [[nodiscard]] int CompareTo(const Constraint& other) const {
        return (other.m_instance > m_instance) - (other.m_instance < m_instance);
    }

    void DebugDraw(IDebugDrawer&) const override {}

protected:
    /// The second body may be null.
    Constraint(BodyPtr body1, BodyPtr body2);

private:
    BodyPtr m_body1;
    BodyPtr m_body2;
    int m_instance;
};

/// A soft rule between an anchor on each of two bodies, solved along one direction that is chosen anew in each step.
class PointConstraint : public Constraint {
public:
    /// The share of the error that one step removes.
    float BiasFactor;
    float Softness;
    /// In the space of their bodies.
    RVector LocalAnchor1;
    RVector LocalAnchor2;

    [[nodiscard]] float AppliedImpulse() const { return m_accumulatedImpulse; }

    void Iterate() override;

protected:
    /// The anchors are given in world space.
    PointConstraint(const BodyPtr& body1, const BodyPtr& body2, const RVector& anchor1, const RVector& anchor2,
                    float biasFactor, float softness);

    [[nodiscard]] RVector WorldAnchor1() const;
    [[nodiscard]] RVector WorldAnchor2() const;

    /// Sets up impulses that move point2 of the second body along the direction and point1 of the first against it.
    /// The error is how far they lie too far apart in that direction.
    void PrepareAlong(const RVector& direction, const RVector& point1, const RVector& point2, float error,
                      float timestep);
    /// The same for anchors that should lie at this distance.
    void PrepareDistance(float distance, float timestep);

    [[nodiscard]] virtual float LimitImpulse(float accumulated) const { return accumulated; }

private:
    void Apply(float impulse);

    /// The Jacobian. The first body's linear part is the negated direction.
    RVector m_direction;
    RVector m_angular1;
    RVector m_angular2;
    float m_effectiveMass = 0;
    float m_accumulatedImpulse = 0;
    float m_bias = 0;
    float m_softnessOverDt = 0;
};

/// A ball joint.
class PointOnPoint final : public PointConstraint {
public:
    PointOnPoint(const BodyPtr& body1, const BodyPtr& body2, const RVector& anchor);

    void PrepareForIteration(float timestep) override { PrepareDistance(0, timestep); }
    void DebugDraw(IDebugDrawer& drawer) const override;
};

/// A rod between two anchors, or a limit on one side of their distance.
class PointPointDistance final : public PointConstraint {
public:
    enum class DistanceBehavior { LimitDistance, LimitMaximumDistance, LimitMinimumDistance };

    PointPointDistance(const BodyPtr& body1, const BodyPtr& body2, const RVector& anchor1, const RVector& anchor2);

    /// At first the distance at which the anchors were given.
    float Distance;
    DistanceBehavior Behavior = DistanceBehavior::LimitDistance;

    void PrepareForIteration(float timestep) override;
    void Iterate() override;
    void DebugDraw(IDebugDrawer& drawer) const override;

private:
    [[nodiscard]] float LimitImpulse(float accumulated) const override;

    bool m_skipConstraint = false;
};

/// Keeps a point of the second body on a line that is fixed in the first.
class PointOnLine final : public PointConstraint {
public:
    /// The line runs through the two points, which must differ.
    PointOnLine(const BodyPtr& body1, const BodyPtr& body2, const RVector& lineStartPointBody1,
                const RVector& pointBody2);

    void PrepareForIteration(float timestep) override;
    void DebugDraw(IDebugDrawer& drawer) const override;

private:
    [[nodiscard]] RVector WorldLine() const;

    RVector m_lineNormal;
};

/// Keeps two bodies from turning against each other.
class FixedAngle final : public Constraint {
public:
    FixedAngle(const BodyPtr& body1, const BodyPtr& body2);

    float BiasFactor = 0.05f;
    float Softness = 0;
    /// The orientations whose relation is to be kept.
    RMatrix InitialOrientationBody1;
    RMatrix InitialOrientationBody2;

    [[nodiscard]] const RVector& AppliedImpulse() const { return m_accumulatedImpulse; }

    void PrepareForIteration(float timestep) override;
    void Iterate() override;

private:
    /// Axis times angle of the rotation that would bring the first body back into place.
    [[nodiscard]] RVector Correction() const;
    void Apply(const RVector& impulse);

    RMatrix m_effectiveMass;
    RVector m_accumulatedImpulse;
    RVector m_bias;
    float m_softnessOverDt = 0;
};

} // namespace Rigid::Dynamics::Constraints
