#pragma once

#include "multiplayer/physics/dynamics/World.h"

namespace Orvane::Physics {

using Rigid::Dynamics::RigidBody;

/// Owns an engine world, and turns its collisions into the enter, stay and exit events of each PhysicsRigidBody.
class PhysicsWorld : public virtual Support::Object {
public:
    explicit PhysicsWorld(bool multiThreaded);

    /// With this set, enter and stay listeners run on worker threads, for several pairs at once.
    bool MultiThreaded;

    [[nodiscard]] Rigid::World& GetWorld() { return m_world; }
    [[nodiscard]] const Rigid::World& GetWorld() const { return m_world; }

    /// One step of exactly dt.
    virtual void Update(float dt);

    /// Both ignore null.
    void AddRigidBody(const std::shared_ptr<RigidBody>& body);
    void RemoveRigidBody(const std::shared_ptr<RigidBody>& body);

    /// For a method that wants every Rigid::Collision::DetectedCollision, whoever owns the bodies.
    void AddCollisionHandler(auto* receiver, auto method) {
        m_world.GetCollisionSystem().CollisionDetected.Add(receiver, method);
    }
    void RemoveCollisionHandler(auto* receiver, auto method) {
        m_world.GetCollisionSystem().CollisionDetected.Remove(receiver, method);
    }

    [[nodiscard]] bool IsCollisionEnabled(int layerIdxA, int layerIdxB) const;
    void SetCollisionBetweenLayers(int layerIdxA, int layerIdxB, bool enable);

private:
    void OnBeginCollide(RigidBody& body1, RigidBody& body2);
    void OnCollisionDetected(const Rigid::Collision::DetectedCollision& collision);
    void OnEndCollide(RigidBody& body1, RigidBody& body2);

    Rigid::World m_world;
};

} // namespace Orvane::Physics
