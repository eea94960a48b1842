#pragma once

#include "multiplayer/physics/PhysicsRigidBody.h"
#include "multiplayer/physics/PhysicsWorld.h"
#include "multiplayer/scene/model/Behaviours.h"

namespace Orvane::Multiplayer {

/// A physics body that is also an object behaviour. A dynamic body writes the simulation into its object, a kinematic
/// one follows its object, a static one stays where it started.
class NetworkRigidBody : public Physics::PhysicsRigidBody,
                         public INetworkBehaviour,
                         public ICloneable<INetworkBehaviour>,
                         public ILateUpdateable {
public:
    /// When false, no body copies anything on update.
    static inline bool EnableRigidBody = true;

    NetworkRigidBody& Init(std::shared_ptr<Physics::IPhysicsShape> shape, ControlType type,
                           Physics::PhysicsWorld* physicsWorld);

    [[nodiscard]] std::shared_ptr<NetworkSceneObject> SceneObject() const { return m_go.lock(); }
    void SetSceneObject(const std::shared_ptr<NetworkSceneObject>& sceneObject) override { m_go = sceneObject; }

    /// Joins the world.
    void OnAwake() override { AddObjectToPhysicsWorld(); }
    /// Every body starts where its object is.
    void OnStart() override { UpdateTransformFromSceneObject(); }
    void OnDestroy() override { RemoveObjectFromPhysicsWorld(); }
    void Update(float dt) override;
    void LateUpdate(float) override {}
    /// Stays out of the world until it is woken.
    std::shared_ptr<INetworkBehaviour> Clone() override;
    /// Back to the owner's pool; leaving the world is `OnDestroy`'s.
    void Dispose() override;

    void UpdateTransformFromSceneObject();
    void UpdateTransformFromPhysicsObject();

private:
    std::weak_ptr<NetworkSceneObject> m_go;
};

/// A physics world that is a scene behaviour, so that the scene's update steps it.
class NetworkPhysicsWorld : public Physics::PhysicsWorld, public INetworkSceneBehaviour {
public:
    explicit NetworkPhysicsWorld(bool multiThreaded) : PhysicsWorld(multiThreaded) {}

    void Update(float dt) override { PhysicsWorld::Update(dt); }
    void SetScene(const std::shared_ptr<NetworkScene>&) override {}
    void OnStart() override {}
    void OnDestroy() override {}
    void OnInstantiateObject(NetworkSceneObject&) override {}
    void OnDestroyObject(int) override {}
    void Dispose() override {}
};

} // namespace Orvane::Multiplayer
