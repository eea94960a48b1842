/*
 * Ties an object to the engine body that stands for it in a physics world. Init must come first,
 * since joining the world builds the body from the stored shape and control type. The body's Tag
 * points back to the object, and OwnerOf follows it. Forces and impulses are passed on only while
 * m_isInWorld is set.
 */
#include "multiplayer/physics/PhysicsRigidBody.h"

#include "multiplayer/physics/PhysicsWorld.h"
#include "support/Exceptions.h"

namespace Orvane::Physics {

// The side is chosen by address: if the body is Body1, the other is Body2 and the point is
// Position1. Otherwise the body is taken to be Body2.
PhysicsContact::PhysicsContact(const Rigid::Dynamics::Contact& contact, const RigidBody& body)
    : other(contact.Body1() == &body ? contact.Body2() : contact.Body1()), normal(contact.Normal()),
      tangent(contact.Tangent()), point(contact.Body1() == &body ? contact.Position1() : contact.Position2()),
      penetration(contact.Penetration()) {}

PhysicsRigidBody::~PhysicsRigidBody() {
    // An engine body may outlive this object through other shared pointers, so its tag must not
    // keep pointing here. Tags are cleared before the removal, so OwnerOf no longer finds this
    // object while the body leaves. A tag that was since replaced is left alone.
    for (const std::weak_ptr<RigidBody>& tagged : m_taggedBodies) {
        if (const auto body = tagged.lock(); body && OwnerOf(*body) == this) {
            body->Tag.reset();
        }
    }
    RemoveObjectFromPhysicsWorld();
}

PhysicsRigidBody* PhysicsRigidBody::OwnerOf(const RigidBody& body) {
    // The pointer form of any_cast gives null for an empty tag or another type instead of
    // throwing. The type must match exactly, so a tag holding a pointer to a derived class is not
    // found.
    const auto* owner = std::any_cast<PhysicsRigidBody*>(&body.Tag);
    return owner != nullptr ? *owner : nullptr;
}

PhysicsRigidBody& PhysicsRigidBody::Init(std::shared_ptr<IPhysicsShape> shape, ControlType type,
                                         PhysicsWorld* physicsWorld, IPhysicsDebugger* debugger) {
    if (!shape || physicsWorld == nullptr) {
        throw Support::ArgumentNullException(shape ? "physicsWorld" : "shape");
    }
    // These values reach the engine at the next join; an engine body that already exists keeps its
    // old shape and type.
    m_shape = std::move(shape);
    m_controlType = type;
    m_physicsWorld = physicsWorld;
    m_debugger = debugger;
    return *this;
}

PhysicsWorld* PhysicsRigidBody::GetPhysicsWorld() const {
    return m_physicsWorld.Get();
}

RigidBody& PhysicsRigidBody::Body() const {
    if (!m_rigidBody) {
        throw Support::NullReferenceException("The body has not been added to its world yet.");
    }
    return *m_rigidBody;
}

void PhysicsRigidBody::AddObjectToPhysicsWorld() {
    if (!m_isInWorld) {
        PhysicsWorld& world = *m_physicsWorld;
        BuildPhysicObject();
        world.AddRigidBody(m_rigidBody);
        // Set last, so that the flag stays false if building or adding throws.
        m_isInWorld = true;
    }
}

void PhysicsRigidBody::RemoveObjectFromPhysicsWorld() {
    // The exchange lets one caller through and clears the flag before the removal starts, so a
    // nested call does nothing. The engine body is kept, and its getters still work afterwards.
    if (m_isInWorld.exchange(false) && m_physicsWorld) {
        m_physicsWorld->RemoveRigidBody(m_rigidBody);
    }
}

void PhysicsRigidBody::BuildPhysicObject() {
    m_rigidBody = std::make_shared<RigidBody>(m_shape->CollisionShape());
    m_rigidBody->Tag = this;
    m_rigidBody->SetIsStatic(m_controlType == ControlType::Static);
    m_rigidBody->SetIsKinematic(m_controlType == ControlType::Kinematic);
    // Without this the list would grow with each rejoin. Older bodies that are still alive stay
    // listed for the destructor.
    std::erase_if(m_taggedBodies, [](const std::weak_ptr<RigidBody>& body) { return body.expired(); });
    m_taggedBodies.push_back(m_rigidBody);
}

void PhysicsRigidBody::AddImpulseAtPosition(const RVector& impulse, const RVector& relativePosition) {
    if (m_isInWorld) {
        m_rigidBody->ApplyImpulse(impulse, relativePosition);
    }
}

void PhysicsRigidBody::AddForce(const RVector& force) {
    if (m_isInWorld) {
        m_rigidBody->AddForce(force);
    }
}

void PhysicsRigidBody::AddForceAtPosition(const RVector& force, const RVector& position) {
    if (m_isInWorld) {
        m_rigidBody->AddForce(force, position);
    }
}

void PhysicsRigidBody::AddTorque(const RVector& torque) {
    if (m_isInWorld) {
        m_rigidBody->AddTorque(torque);
    }
}

} // namespace Orvane::Physics
