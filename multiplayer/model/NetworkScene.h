#pragma once

#include "framework/core/collections/ComponentContainer.h"
#include "framework/core/pooling/ObjectPool.h"
#include "framework/core/scheduling/IUpdateScheduler.h"
#include "multiplayer/model/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Orvane::NetworkModel {

class NetworkScene;
class NetworkSceneObject;

/// Logic attached to one object of the deterministic model, stepped in whole milliseconds.
class INetworkBehaviour : public Utils::IIntDeltaUpdateable {
public:
    virtual void SetSceneObject(NetworkSceneObject* sceneObject) = 0;
    virtual void OnAdded() = 0;
    virtual void OnRemoved() = 0;
    virtual void OnObjectDestroyed() = 0;
};

/// Hears what happens to the objects of a scene.
class INetworkSceneDelegate : public Utils::IIntDeltaUpdateable {
public:
    virtual void OnObjectInstantiated(NetworkSceneObject& object) = 0;
    virtual void OnObjectAdded(NetworkSceneObject& object) = 0;
    virtual void OnObjectDestroyed(NetworkSceneObject& object) = 0;
    virtual void OnObjectRemoved(NetworkSceneObject& object) = 0;
};

/// An object of the deterministic model. It belongs to its scene and is recycled through the scene's pool.
class NetworkSceneObject : public Utils::IIntDeltaUpdateable,
                           public Support::IDisposable,
                           public Utils::IComponentContainerDelegate<INetworkBehaviour> {
public:
    explicit NetworkSceneObject(NetworkScene& scene);

    bool Invalid = false;
    std::uint8_t Type = 0;
    /// 0 until initialised.
    int Id = 0;
    NetworkModel::Transform Transform;

    [[nodiscard]] NetworkScene& Scene() const { return *m_scene; }
    [[nodiscard]] Pooling::ObjectPool& Pool() const;
    [[nodiscard]] Utils::ComponentContainer<INetworkBehaviour>& Behaviours() { return m_behaviours; }

    /// Throws for an object that has an id already.
    void Init(int id, std::uint8_t type);
    [[nodiscard]] static bool IsNullOrInvalid(const NetworkSceneObject* object) {
        return object == nullptr || object->Invalid;
    }

    void OnStart() { m_behaviours.ApplyChanges(); }
    void Update(int elapsed) override;
    /// Ends and releases every behaviour.
    void OnDestroy();
    /// Back to the state of a new object, so that the pool can hand it out again.
    void Recycle();
    void Dispose() override;

    void OnAdded(const std::shared_ptr<INetworkBehaviour>& behaviour) override;
    void OnRemoved(const std::shared_ptr<INetworkBehaviour>& behaviour) override { behaviour->OnRemoved(); }

    /// Same id and equal transforms.
    [[nodiscard]] static bool Compare(const NetworkSceneObject& a, const NetworkSceneObject& b) {
        return a.Id == b.Id && Transform::Compare(a.Transform, b.Transform);
    }
    [[nodiscard]] int GetHashCode() const;
    [[nodiscard]] std::string ToString() const;

private:
    friend class NetworkScene;

    NetworkScene* m_scene;
    Utils::ComponentContainer<INetworkBehaviour> m_behaviours;
};

/// The deterministic scene: objects join and leave at the start of its next update, in the order asked for.
class NetworkScene : public Utils::IIntDeltaUpdateable, public Support::IDisposable {
public:
    static constexpr int InitialObjectId = 1;

    /// Without a pool, the scene has one of its own and clears it when disposed.
    explicit NetworkScene(std::shared_ptr<Pooling::ObjectPool> pool = nullptr);

    int FreeObjectId = InitialObjectId;

    [[nodiscard]] const std::vector<std::shared_ptr<NetworkSceneObject>>& Objects() const { return m_objects; }
    [[nodiscard]] Pooling::ObjectPool& Pool() const { return *m_pool; }

    void RegisterDelegate(INetworkSceneDelegate* dlg);
    void UnregisterDelegate(INetworkSceneDelegate* dlg) { std::erase(m_delegates, dlg); }

    /// Joins the scene at the next update.
    NetworkSceneObject& InstantiateObject(std::uint8_t type);
    /// False when there is no such object, or when its removal is asked for already.
    bool DestroyObject(int id);
    /// Objects still waiting to be added are not found.
    [[nodiscard]] NetworkSceneObject* FindObject(int id) const;

    void Update(int elapsed) override;
    void ApplyObjectChanges();
    void Dispose() override;

    /// The same objects, in any order.
    [[nodiscard]] static bool Compare(const NetworkScene& a, const NetworkScene& b);
    [[nodiscard]] int GetHashCode() const;

private:
    enum class ObjectChangeType { Add, Remove };
    struct ObjectChange {
        std::shared_ptr<NetworkSceneObject> Object;
        ObjectChangeType ChangeType;
    };

    void FinishRemoval(const std::shared_ptr<NetworkSceneObject>& object);
    [[nodiscard]] std::vector<INetworkSceneDelegate*> Delegates() const { return m_delegates; }

    std::vector<std::shared_ptr<NetworkSceneObject>> m_objects;
    std::shared_ptr<Pooling::ObjectPool> m_pool;
    std::vector<INetworkSceneDelegate*> m_delegates;
    std::vector<ObjectChange> m_objectChanges;
    bool m_externalPool;
};

} // namespace Orvane::NetworkModel
