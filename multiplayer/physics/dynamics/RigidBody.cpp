/*
 * Holds a body's pose, mass and motion and keeps the values derived from them up to date. Changes
 * of shape, pose or particle state run through Update, which rebuilds the world-space box and the
 * world inertia that AddMomentum uses. In a world step IntegrateForces turns the gathered forces
 * into velocity, the solvers adjust it, and IntegrateMotion turns it into a new pose. A change of
 * mobility goes through SetMobility so that the island links follow.
 */
#include "multiplayer/physics/dynamics/RigidBody.h"

#include "multiplayer/physics/dynamics/IslandManager.h"
#include "multiplayer/physics/shapes/Shape.h"
#include "support/Exceptions.h"
#include "support/Numbers.h"

#include <cmath>
#include <limits>

namespace Rigid::Dynamics {
namespace {

std::atomic<int> instanceCount = 0;

/// Wang's integer hash.
int Scramble(int a) {
    a = Support::WrappingMultiply((a ^ 61) ^ (a >> 16), 9);
    a = Support::WrappingMultiply(a ^ (a >> 4), 0x27d4eb2d);
    return a ^ (a >> 15);
}

/// The rotation that an angular velocity makes in one step.
RQuaternion Turn(const RVector& angularVelocity, float timestep) {
    const float speed = angularVelocity.Length();
    // Near zero, sin(speed × timestep / 2) / speed gives way to its series.
    const float factor = speed < 0.001f
                             ? 0.5f * timestep - timestep * timestep * timestep * 0.020833334f * speed * speed
                             : std::sin(0.5f * speed * timestep) / speed;
    // The factor already contains the division by speed, so the vector part gets the length
    // sin(half angle). At speed 2 and timestep 0.5 the half angle is 0.5, the length about 0.479
    // and the scalar part about 0.878.
    const RVector axis = angularVelocity * factor;
    return {axis.X, axis.Y, axis.Z, std::cos(speed * timestep * 0.5f)};
}

} // namespace

RigidBody::RigidBody(std::shared_ptr<Shape> shape, std::shared_ptr<Material> material, bool isParticle)
    : m_isParticle(isParticle), m_instance(++instanceCount), m_hashCode(Scramble(m_instance)),
      m_material(std::move(material)) {
    SetShape(std::move(shape));
    if (!isParticle) {
        SetMassProperties();
    }
}

void RigidBody::SetShape(std::shared_ptr<Shape> shape) {
    // Checked before the old shape is let go, so a null leaves the body as it was.
    if (!shape) {
        throw Support::ArgumentNullException("shape");
    }
    if (m_shape) {
        m_shape->ShapeUpdated.Remove(this, &RigidBody::OnShapeUpdated);
    }
    m_shape = std::move(shape);
    m_shape->ShapeUpdated.Add(this, &RigidBody::OnShapeUpdated);
    Update();
    UpdateHull();
}

void RigidBody::OnShapeUpdated() {
    // Values given through the three-argument SetMassProperties clear the flag and so outlast a
    // change of the shape.
    if (m_useShapeMassProperties && !m_isParticle) {
        SetMassProperties();
    }
    Update();
    UpdateHull();
}

void RigidBody::SetMass(float mass) {
    if (mass <= 0) {
        throw Support::ArgumentException("Mass can't be less or equal zero.");
    }
    // With a shape of mass 2 and a mass of 6 the inertia triples. On a particle SetInertia does
    // nothing, so only the inverse mass changes.
    SetInertia(m_shape->Inertia() * (mass / m_shape->Mass()));
    m_inverseMass = 1 / mass;
}

void RigidBody::SetMassProperties() {
    SetInertia(m_shape->Inertia());
    m_inverseMass = 1 / m_shape->Mass();
    m_useShapeMassProperties = true;
}

void RigidBody::SetMassProperties(const RMatrix& inertia, float mass, bool setAsInverseValues) {
    const RMatrix inverse = RMatrix::Inverse(inertia);
    // With the flag set the arguments are inverse already: a mass of 0.25 is stored as it is and
    // means 4. Otherwise a mass of 4 is stored as 0.25.
    m_inertia = setAsInverseValues ? inverse : inertia;
    m_invInertia = setAsInverseValues ? inertia : inverse;
    m_inverseMass = setAsInverseValues ? mass : 1 / mass;
    m_useShapeMassProperties = false;
    Update();
}

void RigidBody::SetInertia(const RMatrix& inertia) {
    if (!m_isParticle) {
        m_inertia = inertia;
        m_invInertia = RMatrix::Inverse(inertia);
        UpdateWorldInertia();
    }
}

void RigidBody::UpdateWorldInertia() {
    // A static body keeps the world tensor it had last; SetMobility calls this again once the body
    // can move.
    if (!m_isStatic) {
        m_invInertiaWorld = RMatrix::Transpose(m_orientation) * m_invInertia * m_orientation;
    }
}

void RigidBody::UpdateTransform(const RVector& position, const RMatrix& orientation) {
    m_position = position;
    m_orientation = orientation;
    Update();
}

void RigidBody::Update() {
    if (m_isParticle) {
        // With a zero world inertia AddMomentum can't turn the particle, and the identity
        // orientation lets the shape's unrotated box serve.
        m_inertia = m_invInertia = m_invInertiaWorld = RMatrix::Zero;
        m_orientation = RMatrix::Identity;
        m_angularVelocity = RVector::Zero;
        m_boundingBox = m_shape->BoundingBox();
    } else {
        m_boundingBox = m_shape->GetBoundingBox(m_orientation);
        UpdateWorldInertia();
    }
    m_boundingBox.Min += m_position;
    m_boundingBox.Max += m_position;
}

void RigidBody::RequireMovable(const char* message) const {
    if (m_isStatic) {
        throw Support::InvalidOperationException(message);
    }
}

void RigidBody::SetLinearVelocity(const RVector& velocity) {
    RequireMovable("Can't set a velocity to a static body.");
    m_linearVelocity = velocity;
}

void RigidBody::SetAngularVelocity(const RVector& velocity) {
    RequireMovable("Can't set a velocity to a static body.");
    m_angularVelocity = m_isParticle ? RVector::Zero : velocity;
}

void RigidBody::ApplyImpulse(const RVector& impulse, const RVector& relativePosition) {
    RequireMovable("Can't apply an impulse to a static body.");
    AddMomentum(impulse, relativePosition % impulse);
}

void RigidBody::AddForce(const RVector& force, const RVector& position) {
    m_force += force;
    m_torque += (position - m_position) % force;
}

void RigidBody::SetIsActive(bool active) {
    if (active == m_isActive) {
        return;
    }
    m_isActive = active;
    // Infinity makes HasRested count a body put to sleep by hand as having rested long enough.
    // From zero, the next CheckDeactivation could wake it again.
    m_inactiveTime = active ? 0 : std::numeric_limits<float>::infinity();
    if (!active) {
        m_linearVelocity = m_angularVelocity = RVector::Zero;
    }
}

void RigidBody::SetIsStatic(bool isStatic) {
    SetMobility(isStatic, m_isKinematic);
}

void RigidBody::SetIsKinematic(bool kinematic) {
    AffectedByGravity = AffectedByGravity && !kinematic;
    SetMobility(m_isStatic || kinematic, kinematic);
}

void RigidBody::SetMobility(bool isStatic, bool isKinematic) {
    const auto change = [&] {
        m_isStatic = isStatic;
        m_isKinematic = isKinematic;
    };
    // Island links depend on whether a body is scenery, so a linked body that crosses this line
    // hands the change of its flags to Relink. A movable body that turns kinematic doesn't cross
    // it: static and not kinematic is false before and after.
    if (m_islandManager != nullptr && IsStaticNonKinematic() != (isStatic && !isKinematic)) {
        m_islandManager->Relink(*this, change);
    } else {
        change();
    }
    if (isStatic) {
        m_linearVelocity = m_angularVelocity = RVector::Zero;
    }
    UpdateWorldInertia();
}

void RigidBody::SetIsParticle(bool particle) {
    const bool regainsInertia = m_isParticle && !particle;
    m_isParticle = particle;
    // m_isParticle must be cleared by now, or SetInertia would ignore the call. The mass stays,
    // and the inertia is scaled to it.
    if (regainsInertia) {
        SetInertia(m_shape->Inertia() * (Mass() / m_shape->Mass()));
    }
    Update();
}

void RigidBody::SweptExpandBoundingBox(float timestep) {
    m_sweptDirection = m_linearVelocity * timestep;
    m_boundingBox.Sweep(m_sweptDirection);
}

void RigidBody::IntegrateForces(const RVector& gravity, float timestep) {
    if (!IsStaticOrInactive()) {
        AddMomentum(m_force * timestep, m_torque * timestep);
        if (AffectedByGravity) {
            m_linearVelocity += gravity * timestep;
        }
    }
    // Cleared for sleeping and static bodies too, so forces added meanwhile don't pile up and
    // burst out later.
    m_force = m_torque = RVector::Zero;
}

void RigidBody::IntegrateMotion(float timestep, float linearDampFactor, float angularDampFactor) {
    // The velocity already includes this step's forces and solver impulses. Damping comes after
    // the move and so first shows in the next step.
    m_position += m_linearVelocity * timestep;
    if (!m_isParticle) {
        RQuaternion rotation = Turn(m_angularVelocity, timestep) * RQuaternion::CreateFromMatrix(m_orientation);
        rotation.Normalize();
        m_orientation = RMatrix::CreateFromQuaternion(rotation);
    }
    if ((Damping & Linear) != 0) {
        m_linearVelocity *= linearDampFactor;
    }
    if ((Damping & Angular) != 0) {
        m_angularVelocity *= angularDampFactor;
    }
    Update();
}

void RigidBody::SetEnableDebugDraw(bool enable) {
    m_enableDebugDraw = enable;
    UpdateHull();
}

void RigidBody::UpdateHull() {
    m_hullPoints.clear();
    if (m_enableDebugDraw) {
        m_shape->MakeHull(m_hullPoints, 3);
    }
}

void RigidBody::DebugDraw(IDebugDrawer& drawer) const {
    // Writing i + 2 on the left avoids size() - 2, which would wrap round to a huge number when
    // there are no points.
    for (std::size_t i = 0; i + 2 < m_hullPoints.size(); i += 3) {
        drawer.DrawTriangle(ToWorld(m_hullPoints[i]), ToWorld(m_hullPoints[i + 1]), ToWorld(m_hullPoints[i + 2]));
    }
}

} // namespace Rigid::Dynamics
