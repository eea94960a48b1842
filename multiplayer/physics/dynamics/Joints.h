#pragma once

#include "multiplayer/physics/dynamics/Constraints.h"

#include <vector>

namespace Rigid::Dynamics::Joints {

using Constraints::FixedAngle;
using Constraints::PointOnLine;
using Constraints::PointOnPoint;
using Constraints::PointPointDistance;

/// Constraints that enter and leave a world together. The world keeps them even when the joint dies.
class Joint {
public:
    using BodyPtr = Constraints::Constraint::BodyPtr;

    virtual ~Joint() = default;

    [[nodiscard]] World& GetWorld() const { return *m_world; }
    void SetWorld(World& world) { m_world = &world; }

    void Activate();
    void Deactivate();

protected:
    explicit Joint(World& world) : m_world(&world) {}

    /// Constraints are solved in the order in which they were made.
    template <class T, class... Args>
    T* Make(const Args&... args) {
        auto constraint = std::make_shared<T>(args...);
        m_constraints.push_back(constraint);
        return constraint.get();
    }

private:
    World* m_world;
    std::vector<std::shared_ptr<Constraints::Constraint>> m_constraints;
};

/// Two ball joints at the ends of the axis, whose length is how far apart they lie.
class HingeJoint : public Joint {
public:
    HingeJoint(World& world, const BodyPtr& body1, const BodyPtr& body2, const RVector& position,
               const RVector& hingeAxis);

    [[nodiscard]] PointOnPoint& PointConstraint1() const { return *m_point1; }
    [[nodiscard]] PointOnPoint& PointConstraint2() const { return *m_point2; }
    [[nodiscard]] float AppliedImpulse() const { return m_point1->AppliedImpulse() + m_point2->AppliedImpulse(); }

private:
    PointOnPoint* m_point1;
    PointOnPoint* m_point2;
};

/// A hinge whose swing is limited by a rope between the ends of two long arms.
class LimitedHingeJoint : public HingeJoint {
public:
    /// The angles are in degrees.
    LimitedHingeJoint(World& world, const BodyPtr& body1, const BodyPtr& body2, const RVector& position,
                      const RVector& hingeAxis, float hingeFwdAngle, float hingeBckAngle);

    [[nodiscard]] PointPointDistance& DistanceConstraint() const { return *m_distance; }

private:
    PointPointDistance* m_distance;
};

/// A slider along the line through two points, which are the bodies' positions unless given. Limits apply to the
/// distance of the positions.
class PrismaticJoint : public Joint {
public:
    PrismaticJoint(World& world, const BodyPtr& body1, const BodyPtr& body2);
    PrismaticJoint(World& world, const BodyPtr& body1, const BodyPtr& body2, float minimumDistance,
                   float maximumDistance);
    PrismaticJoint(World& world, const BodyPtr& body1, const BodyPtr& body2, const RVector& pointOnBody1,
                   const RVector& pointOnBody2);
    /// Here the maximum comes first.
    PrismaticJoint(World& world, const BodyPtr& body1, const BodyPtr& body2, const RVector& pointOnBody1,
                   const RVector& pointOnBody2, float maximumDistance, float minimumDistance);

    [[nodiscard]] FixedAngle& FixedAngleConstraint() const { return *m_fixedAngle; }
    [[nodiscard]] PointOnLine& PointOnLineConstraint() const { return *m_pointOnLine; }
    /// Null without limits.
    [[nodiscard]] PointPointDistance* MaximumDistanceConstraint() const { return m_maxDistance; }
    [[nodiscard]] PointPointDistance* MinimumDistanceConstraint() const { return m_minDistance; }

private:
    PointPointDistance* MakeLimit(const BodyPtr& body1, const BodyPtr& body2,
                                  PointPointDistance::DistanceBehavior behavior, float distance);

    PointPointDistance* m_maxDistance = nullptr;
    PointPointDistance* m_minDistance = nullptr;
    FixedAngle* m_fixedAngle;
    PointOnLine* m_pointOnLine;
};

} // namespace Rigid::Dynamics::Joints
