/*
 * Builds hinges and sliders out of simpler constraints, each of which takes away some of the
 * freedom between two bodies. The constructors choose the anchors and limits; Activate then hands
 * the constraints to the world, and Deactivate takes them out again.
 */
#include "multiplayer/physics/dynamics/Joints.h"

#include "multiplayer/physics/dynamics/World.h"

#include <cmath>

namespace Rigid::Dynamics::Joints {
namespace {

using enum PointPointDistance::DistanceBehavior;

// The angle limits do not depend on this length, since anchors and rope scale together. A longer
// arm turns the same angular error into a larger distance error.
constexpr float kArmLength = 30;

float Radians(float degrees) {
    return degrees / 360 * 2 * RMath::Pi;
}

// Takes the part of a helper axis that is at right angles to the given one, which must have unit
// length. Right replaces Up once the axis leans noticeably towards Up, because a parallel helper
// would leave a zero vector to normalize. For Up itself the result is Right.
RVector Perpendicular(const RVector& unitAxis) {
    const RVector other = std::abs(RVector::Up * unitAxis) > 0.1f ? RVector::Right : RVector::Up;
    return RVector::Normalize((unitAxis % other) % unitAxis);
}

} // namespace

void Joint::Activate() {
    for (const auto& constraint : m_constraints) {
        m_world->AddConstraint(constraint);
    }
}

void Joint::Deactivate() {
    for (const auto& constraint : m_constraints) {
        m_world->RemoveConstraint(*constraint);
    }
}

// Two shared points leave only rotation about the line through them. The axis is not normalized,
// so its length is the spacing of the points; a zero axis would make them coincide and leave a
// ball joint.
HingeJoint::HingeJoint(World& world, const BodyPtr& body1, const BodyPtr& body2, const RVector& position,
                       const RVector& hingeAxis)
    : Joint(world), m_point1(Make<PointOnPoint>(body1, body2, position + hingeAxis * 0.5f)),
      m_point2(Make<PointOnPoint>(body1, body2, position - hingeAxis * 0.5f)) {}

LimitedHingeJoint::LimitedHingeJoint(World& world, const BodyPtr& body1, const BodyPtr& body2, const RVector& position,
                                     const RVector& hingeAxis, float hingeFwdAngle, float hingeBckAngle)
    : HingeJoint(world, body1, body2, position, hingeAxis) {
    // The arms lie together in the middle of the allowed swing, and the rope is the chord of half of it.
    const RVector axis = RVector::Normalize(hingeAxis);
    const RVector arm1 = Perpendicular(axis) * kArmLength;
    const RVector arm2 =
        RVector::Transform(arm1, RMatrix::CreateFromAxisAngle(axis, -Radians((hingeFwdAngle - hingeBckAngle) / 2)));
    m_distance = Make<PointPointDistance>(body1, body2, body1->Position() + arm1, body1->Position() + arm2);
    // Replaces the distance taken from the anchors. Forward 90 and backward 30 set the second arm
    // 30 degrees back and the rope to 2 * 30 * sin(30°) = 30, the chord of 60 degrees. The arms
    // may thus part by 60 degrees either way, which is a swing from -30 to 90.
    m_distance->Distance = 2 * kArmLength * std::sin(Radians((hingeFwdAngle + hingeBckAngle) / 2) / 2);
    m_distance->Behavior = LimitMaximumDistance;
}

PrismaticJoint::PrismaticJoint(World& world, const BodyPtr& body1, const BodyPtr& body2)
    : PrismaticJoint(world, body1, body2, body1->Position(), body2->Position()) {}

PrismaticJoint::PrismaticJoint(World& world, const BodyPtr& body1, const BodyPtr& body2, float minimumDistance,
                               float maximumDistance)
    : PrismaticJoint(world, body1, body2, body1->Position(), body2->Position(), maximumDistance, minimumDistance) {}

// The fixed angle stops all relative turning and the line stops sideways motion, so only sliding
// along the line is left, here without limits.
PrismaticJoint::PrismaticJoint(World& world, const BodyPtr& body1, const BodyPtr& body2, const RVector& pointOnBody1,
                               const RVector& pointOnBody2)
    : Joint(world), m_fixedAngle(Make<FixedAngle>(body1, body2)),
      m_pointOnLine(Make<PointOnLine>(body1, body2, pointOnBody1, pointOnBody2)) {}

PrismaticJoint::PrismaticJoint(World& world, const BodyPtr& body1, const BodyPtr& body2, const RVector& pointOnBody1,
                               const RVector& pointOnBody2, float maximumDistance, float minimumDistance)
    : Joint(world), m_maxDistance(MakeLimit(body1, body2, LimitMaximumDistance, maximumDistance)),
      m_minDistance(MakeLimit(body1, body2, LimitMinimumDistance, minimumDistance)),
      m_fixedAngle(Make<FixedAngle>(body1, body2)),
      m_pointOnLine(Make<PointOnLine>(body1, body2, pointOnBody1, pointOnBody2)) {}

PointPointDistance* PrismaticJoint::MakeLimit(const BodyPtr& body1, const BodyPtr& body2,
                                              PointPointDistance::DistanceBehavior behavior, float distance) {
    // Measures between the body positions, even when the line runs through other points. The
    // constraint starts as a rigid rod at the current distance, so both the behavior and the
    // distance have to be set.
    auto* limit = Make<PointPointDistance>(body1, body2, body1->Position(), body2->Position());
    limit->Behavior = behavior;
    limit->Distance = distance;
    return limit;
}

} // namespace Rigid::Dynamics::Joints
