/*
 * Keeps a physics body and the scene object that owns it in step, with the direction of the copy
 * chosen by the control type. `Update` runs the copy once per call, and both copy methods go
 * through the weak link `m_go`, so they do nothing once the object is gone. Cloning and disposal
 * use the pool of the owner's context.
 */
#include "multiplayer/scene/physics/NetworkRigidBody.h"

#include "multiplayer/scene/model/NetworkSceneContext.h"
#include "multiplayer/scene/model/NetworkSceneObject.h"

namespace Orvane::Multiplayer {

NetworkRigidBody& NetworkRigidBody::Init(std::shared_ptr<Physics::IPhysicsShape> shape, ControlType type,
                                         Physics::PhysicsWorld* physicsWorld) {
    PhysicsRigidBody::Init(std::move(shape), type, physicsWorld);
    return *this;
}

void NetworkRigidBody::Update(float) {
    if (!EnableRigidBody) {
        return;
    }
    // Only one side may lead. Copying both ways for one body would let the simulation and the
    // object overwrite each other.
    switch (GetControlType()) {
    case ControlType::Dynamic: UpdateTransformFromPhysicsObject(); break;
    case ControlType::Kinematic: UpdateTransformFromSceneObject(); break;
    case ControlType::Static: break;
    }
}

std::shared_ptr<INetworkBehaviour> NetworkRigidBody::Clone() {
    // Without a live owner that has a context there is no pool to draw from, so the clone comes
    // from the heap. `Init` must have given this body a shape before, since the shape is cloned
    // too.
    const auto owner = m_go.lock();
    auto clone = owner && owner->Context() ? owner->Context()->Pool().Get<NetworkRigidBody>()
                                           : std::make_shared<NetworkRigidBody>();
    clone->Init(GetShape()->Clone(), GetControlType(), GetPhysicsWorld());
    clone->m_go = m_go;
    return clone;
}

void NetworkRigidBody::Dispose() {
    if (const auto owner = m_go.lock(); owner && owner->Context()) {
        owner->Context()->Pool().Return(shared_from_this());
    }
}

// A body that never joined its world has no engine body yet, and so nothing to copy.
void NetworkRigidBody::UpdateTransformFromSceneObject() {
    const auto owner = m_go.lock();
    const auto& body = GetRigidBody();
    if (!owner || !body) {
        return;
    }
    const RVector& position = owner->Transform.Position;
    const Rigid::RMatrix orientation = Rigid::RMatrix::CreateFromQuaternion(owner->Transform.Rotation);
    // An object that has not moved leaves the body alone, so a sleeping body is not woken on every
    // update. The comparison is exact, and any difference counts as a move.
    if (body->Position() == position && body->Orientation() == orientation) {
        return;
    }
    body->UpdateTransform(position, orientation);
    // A body that was asleep has to be woken for its new place to take part in the simulation.
    if (!body->IsActive()) {
        body->SetIsActive(true);
    }
}

void NetworkRigidBody::UpdateTransformFromPhysicsObject() {
    const auto owner = m_go.lock();
    const auto& body = GetRigidBody();
    if (!owner || !body) {
        return;
    }
    owner->Transform.Position = body->Position();
    owner->Transform.Rotation = RQuaternion::CreateFromMatrix(body->Orientation());
}

} // namespace Orvane::Multiplayer
