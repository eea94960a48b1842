#pragma once

#include "multiplayer/physics/PhysicsShapes.h"
#include "multiplayer/physics/dynamics/RigidBody.h"
#include "multiplayer/physics/util/ConcurrentEvent.h"

#include <atomic>
#include <memory>
#include <span>
#include <vector>

namespace Orvane::Physics {

using Rigid::Dynamics::RigidBody;

class IPhysicsDebugger;
class PhysicsWorld;

/// One contact point as one of its bodies sees it.
struct PhysicsContact {
    PhysicsContact(const Rigid::Dynamics::Contact& contact, const RigidBody& body);

    RigidBody* other;
    /// Normal and tangent are the contact's own, and so the same for both sides.
    RVector normal;
    RVector tangent;
    /// On the surface of the body that looks.
    RVector point;
    float penetration;
};

/// Binds a shape and a control type to a world, and hears of its collisions. Each time it joins the world it builds a
/// fresh engine body. When it is destroyed it leaves the world without any event.
class PhysicsRigidBody : public virtual Support::Object {
public:
    enum class ControlType { Dynamic, Kinematic, Static };

    /// Carries the other body and the contacts with it.
    using CollisionEvent = Rigid::ConcurrentEvent<RigidBody&, std::span<const PhysicsContact>>;

    ~PhysicsRigidBody() override;

    /// Null for an engine body whose tag is something else.
    [[nodiscard]] static PhysicsRigidBody* OwnerOf(const RigidBody& body);

    /// Borrows the world and the debugger. Throws for a missing shape or world.
    PhysicsRigidBody& Init(std::shared_ptr<IPhysicsShape> shape, ControlType type, PhysicsWorld* physicsWorld,
                           IPhysicsDebugger* debugger = nullptr);

    /// Each does nothing when the body already is where it should be. Listeners may call them.
    void AddObjectToPhysicsWorld();
    void RemoveObjectFromPhysicsWorld();

    [[nodiscard]] const std::shared_ptr<IPhysicsShape>& GetShape() const { return m_shape; }
    [[nodiscard]] ControlType GetControlType() const { return m_controlType; }
    [[nodiscard]] PhysicsWorld* GetPhysicsWorld() const;
    [[nodiscard]] IPhysicsDebugger* Debugger() const { return m_debugger; }
    /// Null until the body first joins its world.
    [[nodiscard]] const std::shared_ptr<RigidBody>& GetRigidBody() const { return m_rigidBody; }

    /// These belong to the engine body, and throw while there is none.
    [[nodiscard]] const RVector& Position() const { return Body().Position(); }
    [[nodiscard]] int LayerIndex() const { return Body().LayerIndex(); }
    void SetLayerIndex(int layer) { Body().SetLayerIndex(layer); }
    [[nodiscard]] bool EnableDebugDraw() const { return Body().EnableDebugDraw(); }
    void SetEnableDebugDraw(bool enable) { Body().SetEnableDebugDraw(enable); }
    void DebugDraw(Rigid::IDebugDrawer& drawer) const { Body().DebugDraw(drawer); }

    /// These do nothing outside the world.
    void AddImpulse(const RVector& impulse) { AddImpulseAtPosition(impulse, RVector::Zero); }
    void AddImpulseAtPosition(const RVector& impulse, const RVector& relativePosition);
    void AddForce(const RVector& force);
    /// Unlike an impulse's, this position is in world space.
    void AddForceAtPosition(const RVector& force, const RVector& position);
    void AddTorque(const RVector& torque);

    /// Before the pair has a contact, so the list is empty.
    CollisionEvent CollisionEnter;
    /// On every detection of the pair, from the step of the enter on.
    CollisionEvent CollisionStay;
    /// After the pair has lost its contacts, so the list is empty.
    CollisionEvent CollisionExit;

    void AddCollisionEnterHandler(auto* receiver, auto method) { CollisionEnter.Add(receiver, method); }
    void AddCollisionStayHandler(auto* receiver, auto method) { CollisionStay.Add(receiver, method); }
    void AddCollisionExitHandler(auto* receiver, auto method) { CollisionExit.Add(receiver, method); }
    void RemoveCollisionEnterHandler(auto* receiver, auto method) { CollisionEnter.Remove(receiver, method); }
    void RemoveCollisionStayHandler(auto* receiver, auto method) { CollisionStay.Remove(receiver, method); }
    void RemoveCollisionExitHandler(auto* receiver, auto method) { CollisionExit.Remove(receiver, method); }

    /// For raising the events by hand.
    void OnCollisionEnter(RigidBody& other, std::span<const PhysicsContact> contacts) const {
        CollisionEnter.Raise(other, contacts);
    }
    void OnCollisionStay(RigidBody& other, std::span<const PhysicsContact> contacts) const {
        CollisionStay.Raise(other, contacts);
    }
    void OnCollisionExit(RigidBody& other, std::span<const PhysicsContact> contacts) const {
        CollisionExit.Raise(other, contacts);
    }

private:
    [[nodiscard]] RigidBody& Body() const;
    void BuildPhysicObject();

    std::shared_ptr<RigidBody> m_rigidBody;
    /// Every engine body that may still carry this object as its tag.
    std::vector<std::weak_ptr<RigidBody>> m_taggedBodies;
    std::shared_ptr<IPhysicsShape> m_shape;
    ControlType m_controlType = ControlType::Dynamic;
    Support::Ref<PhysicsWorld> m_physicsWorld;
    IPhysicsDebugger* m_debugger = nullptr;
    std::atomic<bool> m_isInWorld = false;
};

} // namespace Orvane::Physics
