/*
 * Turns engine collision callbacks into enter, stay and exit events on the objects that own the
 * bodies. The constructor subscribes three private handlers, each of which picks an event and
 * passes the pair to NotifyBoth. Each side then receives the other body with the contacts as seen
 * from its own side. Stepping, adding and layer settings are forwarded to the engine world.
 */
#include "multiplayer/physics/PhysicsWorld.h"

#include "multiplayer/physics/PhysicsRigidBody.h"
#include "multiplayer/physics/collision/CollisionSystemPersistentSAP.h"

namespace Orvane::Physics {
namespace {

using Listeners = PhysicsRigidBody::CollisionEvent PhysicsRigidBody::*;

// The arbiter map stays locked while contacts are copied out, and the lock ends with this
// function, so listeners run without holding it. A pair without an arbiter gives an empty list.
std::vector<PhysicsContact> ContactsSeenFrom(const RigidBody& body, const RigidBody& other, const Rigid::World& world) {
    std::vector<PhysicsContact> contacts;
    const auto lock = world.GetArbiterMap().Lock();
    if (const Rigid::Dynamics::Arbiter* arbiter = world.GetArbiterMap().LookUpArbiter(body, other)) {
        for (const Rigid::Dynamics::Contact* contact : arbiter->ContactList()) {
            contacts.emplace_back(*contact, body);
        }
    }
    return contacts;
}

void Notify(Listeners listeners, RigidBody& body, RigidBody& other, const Rigid::World& world) {
    const PhysicsRigidBody* owner = PhysicsRigidBody::OwnerOf(body);
    // Asking for handlers first spares the lock and the copying when nobody listens. The pointer
    // to member lets this one function serve all three events.
    if (owner != nullptr && (owner->*listeners).HasHandlers()) {
        (owner->*listeners).Raise(other, ContactsSeenFrom(body, other, world));
    }
}

/// Each owner is looked up when its turn comes, because the first one's listeners may destroy the second.
void NotifyBoth(Listeners listeners, RigidBody& body1, RigidBody& body2, const Rigid::World& world) {
    // If either body has no owner, neither side is told, not even the one that has an owner.
    if (PhysicsRigidBody::OwnerOf(body1) != nullptr && PhysicsRigidBody::OwnerOf(body2) != nullptr) {
        Notify(listeners, body1, body2, world);
        Notify(listeners, body2, body1, world);
    }
}

} // namespace

PhysicsWorld::PhysicsWorld(bool multiThreaded)
    : MultiThreaded(multiThreaded), m_world(std::make_unique<Rigid::Collision::CollisionSystemPersistentSAP>()) {
    m_world.Events().BodiesBeginCollide.Add(this, &PhysicsWorld::OnBeginCollide);
    // The engine world has subscribed already, so a contact is in its arbiter by the time it is heard of here.
    AddCollisionHandler(this, &PhysicsWorld::OnCollisionDetected);
    m_world.Events().BodiesEndCollide.Add(this, &PhysicsWorld::OnEndCollide);
}

void PhysicsWorld::Update(float dt) {
    m_world.Step(dt, MultiThreaded);
}

void PhysicsWorld::AddRigidBody(const std::shared_ptr<RigidBody>& body) {
    if (body) {
        m_world.AddBody(body);
    }
}

void PhysicsWorld::RemoveRigidBody(const std::shared_ptr<RigidBody>& body) {
    if (body) {
        m_world.RemoveBody(*body);
    }
}

bool PhysicsWorld::IsCollisionEnabled(int layerIdxA, int layerIdxB) const {
    return m_world.GetCollisionSystem().IsCollisionEnabled(layerIdxA, layerIdxB);
}

void PhysicsWorld::SetCollisionBetweenLayers(int layerIdxA, int layerIdxB, bool enable) {
    m_world.GetCollisionSystem().SetCollisionBetweenLayers(layerIdxA, layerIdxB, enable);
}

void PhysicsWorld::OnBeginCollide(RigidBody& body1, RigidBody& body2) {
    NotifyBoth(&PhysicsRigidBody::CollisionEnter, body1, body2, m_world);
}

void PhysicsWorld::OnCollisionDetected(const Rigid::Collision::DetectedCollision& collision) {
    // The pair is tested again here because one detection may raise several contacts, and a body
    // may have begun to leave since the first. Stay is raised once per reported contact, so a box
    // touching three triangles of a mesh can cause three stay events in one step.
    if (!collision.body1.IsLeavingWorld() && !collision.body2.IsLeavingWorld()) {
        NotifyBoth(&PhysicsRigidBody::CollisionStay, collision.body1, collision.body2, m_world);
    }
}

void PhysicsWorld::OnEndCollide(RigidBody& body1, RigidBody& body2) {
    NotifyBoth(&PhysicsRigidBody::CollisionExit, body1, body2, m_world);
}

} // namespace Orvane::Physics
