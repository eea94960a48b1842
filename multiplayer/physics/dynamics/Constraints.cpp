/*
 * Solves joints between two bodies with impulses. In each step a prepare call works out
 * directions, effective mass and a bias speed that corrects the position error, and applies the
 * impulse total kept from before; Iterate then nudges the velocities towards the goal and adds to
 * that total. The point constraints share one solver that acts along a single direction and differ
 * in how they choose it, while the angle constraint solves all three axes of rotation at once.
 * Preparation has to come before iteration, which reuses its results.
 */
#include "multiplayer/physics/dynamics/Constraints.h"

#include "multiplayer/physics/dynamics/RigidBody.h"
#include "support/Exceptions.h"

#include <atomic>
#include <cmath>

namespace Rigid::Dynamics::Constraints {
namespace {

// Atomic, so that constraints created on different threads still get different numbers. The first
// gets 1.
std::atomic<int> instanceCount = 0;

// Used in the initialisers of derived constructors, so a missing body throws before it is
// dereferenced.
const RigidBody& Required(const Constraint::BodyPtr& body) {
    if (!body) {
        throw Support::ArgumentNullException("body");
    }
    return *body;
}

RVector UnitOrZero(const RVector& v) {
    return v.IsZero() ? RVector::Zero : RVector::Normalize(v);
}

void Push(RigidBody& body, const RVector& linear, const RVector& angular) {
    if (!body.IsStatic()) {
        body.AddMomentum(linear, angular);
    }
}

} // namespace

Constraint::Constraint(BodyPtr body1, BodyPtr body2)
    : m_body1(std::move(body1)), m_body2(std::move(body2)), m_instance(++instanceCount) {
    // Either body may be null at this point; the derived constructors here that need both check
    // them afterwards.
    if (RigidBody* body = m_body1 ? Body1() : Body2()) {
        body->Update();
    }
}

// The anchors arrive in world space and are stored relative to the bodies, so they follow them as
// they move.
PointConstraint::PointConstraint(const BodyPtr& body1, const BodyPtr& body2, const RVector& anchor1,
                                 const RVector& anchor2, float biasFactor, float softness)
    : Constraint(body1, body2), BiasFactor(biasFactor), Softness(softness),
      LocalAnchor1(Required(body1).ToLocal(anchor1)), LocalAnchor2(Required(body2).ToLocal(anchor2)) {}

RVector PointConstraint::WorldAnchor1() const {
    return Body1()->ToWorld(LocalAnchor1);
}

RVector PointConstraint::WorldAnchor2() const {
    return Body2()->ToWorld(LocalAnchor2);
}

// A positive error means that the second point is too far along the direction. The timestep must
// not be zero, as it is a divisor.
void PointConstraint::PrepareAlong(const RVector& direction, const RVector& point1, const RVector& point2, float error,
                                   float timestep) {
    const RigidBody& body1 = *Body1();
    const RigidBody& body2 = *Body2();
    m_direction = direction;
    m_angular1 = -((point1 - body1.Position()) % direction);
    m_angular2 = (point2 - body2.Position()) % direction;
    m_softnessOverDt = Softness / timestep;
    // The speed that removes a share of the error in one step: an error of 0.2 with a factor of
    // 0.1 and a timestep of 0.01 gives 2.
    m_bias = error * BiasFactor / timestep;

    // How much the speed along the direction changes per unit of impulse: both masses, both
    // rotations and the softness add up.
    const float inverseMass = body1.InverseMass() + body2.InverseMass() +
                              RVector::Transform(m_angular1, body1.InverseInertiaWorld()) * m_angular1 +
                              RVector::Transform(m_angular2, body2.InverseInertiaWorld()) * m_angular2 +
                              m_softnessOverDt;
    // If neither body yields and there is no softness, a mass of zero turns the impulse off
    // instead of dividing by zero.
    m_effectiveMass = inverseMass != 0 ? 1 / inverseMass : 0;
    // Starting from the earlier total lets the iterations converge sooner. It needs the direction
    // and the angular parts set above.
    Apply(m_accumulatedImpulse);
}

void PointConstraint::PrepareDistance(float distance, float timestep) {
    const RVector p1 = WorldAnchor1();
    const RVector p2 = WorldAnchor2();
    // When the anchors coincide the direction is zero, and an impulse along it moves nothing.
    PrepareAlong(UnitOrZero(p2 - p1), p1, p2, (p2 - p1).Length() - distance, timestep);
}

void PointConstraint::Iterate() {
    const RigidBody& body1 = *Body1();
    const RigidBody& body2 = *Body2();
    const float speed = (body2.LinearVelocity() - body1.LinearVelocity()) * m_direction +
                        body1.AngularVelocity() * m_angular1 + body2.AngularVelocity() * m_angular2;
    const float before = m_accumulatedImpulse;
    // The limit applies to the total and not to the change, so a later iteration can take back
    // what an earlier one gave. With a total of 2, a change of -5 and a lower limit of 0, the new
    // total is 0 and -2 is applied.
    m_accumulatedImpulse = LimitImpulse(before - m_effectiveMass * (speed + m_bias + before * m_softnessOverDt));
    Apply(m_accumulatedImpulse - before);
}

void PointConstraint::Apply(float impulse) {
    // The linear parts are opposite, so the pair gains no momentum. The minus for the first body's
    // rotation is already in m_angular1.
    Push(*Body1(), -impulse * m_direction, impulse * m_angular1);
    Push(*Body2(), impulse * m_direction, impulse * m_angular2);
}

PointOnPoint::PointOnPoint(const BodyPtr& body1, const BodyPtr& body2, const RVector& anchor)
    : PointConstraint(body1, body2, anchor, anchor, 0.05f, 0.01f) {}

void PointOnPoint::DebugDraw(IDebugDrawer& drawer) const {
    drawer.DrawLine(Body1()->Position(), WorldAnchor1());
    drawer.DrawLine(Body2()->Position(), WorldAnchor2());
}

PointPointDistance::PointPointDistance(const BodyPtr& body1, const BodyPtr& body2, const RVector& anchor1,
                                       const RVector& anchor2)
    : PointConstraint(body1, body2, anchor1, anchor2, 0.1f, 0.01f), Distance((anchor2 - anchor1).Length()) {}

void PointPointDistance::PrepareForIteration(float timestep) {
    const float excess = (WorldAnchor2() - WorldAnchor1()).Length() - Distance;
    // A limit that is kept needs no impulse: with a maximum of 5 and a gap of 4 the excess is -1,
    // and the step is skipped.
    m_skipConstraint = (Behavior == DistanceBehavior::LimitMaximumDistance && excess <= 0) ||
                       (Behavior == DistanceBehavior::LimitMinimumDistance && excess >= 0);
    if (!m_skipConstraint) {
        PrepareDistance(Distance, timestep);
    }
}

void PointPointDistance::Iterate() {
    // After a skip the direction and mass are left from an earlier step and must not be used.
    if (!m_skipConstraint) {
        PointConstraint::Iterate();
    }
}

float PointPointDistance::LimitImpulse(float accumulated) const {
    switch (Behavior) {
    // A negative impulse pulls the bodies together and a positive one pushes them apart, so a
    // maximum may only pull and a minimum may only push.
    case DistanceBehavior::LimitMaximumDistance: return RMath::Min(accumulated, 0);
    case DistanceBehavior::LimitMinimumDistance: return RMath::Max(accumulated, 0);
    default: return accumulated;
    }
}

void PointPointDistance::DebugDraw(IDebugDrawer& drawer) const {
    drawer.DrawLine(WorldAnchor1(), WorldAnchor2());
}

PointOnLine::PointOnLine(const BodyPtr& body1, const BodyPtr& body2, const RVector& lineStartPointBody1,
                         const RVector& pointBody2)
    : PointConstraint(body1, body2, lineStartPointBody1, pointBody2, 0.5f, 0) {
    const RVector line = lineStartPointBody1 - pointBody2;
    if (line.IsZero()) {
        throw Support::ArgumentException("A line needs two different points.");
    }
    // Stored in the first body's frame, so the line turns with that body.
    m_lineNormal = RVector::TransposedTransform(RVector::Normalize(line), body1->Orientation());
}

RVector PointOnLine::WorldLine() const {
    return RVector::Normalize(RVector::Transform(m_lineNormal, Body1()->Orientation()));
}

void PointOnLine::PrepareForIteration(float timestep) {
    const RVector line = WorldLine();
    const RVector point = WorldAnchor2();
    // The line has unit length, so the length of this cross product is the point's distance from
    // it. For a line along x through the origin and the point (5, 2, 0) it is (0, 0, -2), which
    // gives the direction (0, -1, 0) and an error of -2. Sliding along the line is not resisted.
    const RVector across = (point - WorldAnchor1()) % line;
    const RVector towardsLine = UnitOrZero(across) % line;
    // The first body is pushed where the point is, not at its own anchor, so that the two torques balance.
    PrepareAlong(towardsLine, point, point, -across.Length(), timestep);
}

void PointOnLine::DebugDraw(IDebugDrawer& drawer) const {
    drawer.DrawLine(WorldAnchor2(), WorldAnchor1() + WorldLine() * 100);
}

FixedAngle::FixedAngle(const BodyPtr& body1, const BodyPtr& body2)
    : Constraint(body1, body2), InitialOrientationBody1(Required(body1).Orientation()),
      InitialOrientationBody2(Required(body2).Orientation()) {}

RVector FixedAngle::Correction() const {
    // The orientation the first body should have now if the bodies still stood to each other as
    // they did at the start.
    const RMatrix wanted =
        InitialOrientationBody1 * RMatrix::Transpose(InitialOrientationBody2) * Body2()->Orientation();
    const RMatrix error = RMatrix::Transpose(wanted) * Body1()->Orientation();
    const RVector axis(error.M32 - error.M23, error.M13 - error.M31, error.M21 - error.M12);
    // For a rotation matrix the axis has a length of twice the sine and the trace minus 1 is twice
    // the cosine. A quarter turn gives atan2(2, 0), which is 90 degrees.
    return UnitOrZero(axis) * std::atan2(axis.Length(), error.Trace() - 1);
}

void FixedAngle::PrepareForIteration(float timestep) {
    m_softnessOverDt = Softness / timestep;
    // The mass is a matrix here, as the three axes influence each other. A positive softness on
    // the diagonal keeps the sum invertible even if neither body can turn.
    m_effectiveMass = RMatrix::Inverse(Body1()->InverseInertiaWorld() + Body2()->InverseInertiaWorld() +
                                       RMatrix::Diagonal(RVector(m_softnessOverDt)));
    m_bias = Correction() * BiasFactor * (-1 / timestep);
    Apply(m_accumulatedImpulse);
}

void FixedAngle::Iterate() {
    const RVector spin = Body1()->AngularVelocity() - Body2()->AngularVelocity();
    // There is no limit on the total, so the correction may act in either direction.
    const RVector impulse =
        -RVector::Transform(spin + m_bias + m_accumulatedImpulse * m_softnessOverDt, m_effectiveMass);
    m_accumulatedImpulse += impulse;
    Apply(impulse);
}

void FixedAngle::Apply(const RVector& impulse) {
    Push(*Body1(), RVector::Zero, impulse);
    Push(*Body2(), RVector::Zero, -impulse);
}

} // namespace Rigid::Dynamics::Constraints
