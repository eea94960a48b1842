#pragma once

#include "multiplayer/scene/model/NetworkBehaviourContainer.h"
#include "multiplayer/scene/model/Transform.h"
#include "support/OrderedMap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace Host {
class Fields;
}

namespace Orvane::Multiplayer {

class NetworkSceneContext;

using ObjectBehaviours = NetworkBehaviourContainer<INetworkBehaviour>;
using ObjectBehavioursObserver = NetworkBehaviourContainerObserver<INetworkBehaviour>;

/// One replicated object: a type chosen by the game, a transform, a sync group and its behaviours. Objects come from
/// the pool of their context; a clone shares its behaviours with the original, a deep clone has its own.
class NetworkSceneObject : public INetworkBehaviourProvider, public Support::IDisposable {
public:
    /// A fresh container and observer of its own.
    NetworkSceneObject();

    /// A local object exists on this side only and is stored under the negated id. Throws for an id below 1.
    NetworkSceneObject& Init(const std::shared_ptr<NetworkSceneContext>& context, int id, bool isServerSceneObject,
                             const Transform* transform, std::uint8_t type, bool local, int syncGroup);
    /// The same, adopting a container and its observer, or binding a new observer when none is given.
    NetworkSceneObject& Init(const std::shared_ptr<NetworkSceneContext>& context, int id, bool isServerSceneObject,
                             const Transform* transform, std::uint8_t type, bool local,
                             std::shared_ptr<ObjectBehaviours> typedBehaviours,
                             std::shared_ptr<ObjectBehavioursObserver> behaviourObserver, int syncGroup);

    Support::Event<NetworkSceneObject&> SyncGroupChanged;

    bool Invalid = false;
    bool BehavioursAdded = false;
    std::uint8_t Type = 0;
    int Id = 0;
    Multiplayer::Transform Transform;
    bool Local = false;
    bool IsServerSceneObject = false;

    /// The id it was created with, positive also for a local object.
    [[nodiscard]] int UniqueId() const { return Local ? -Id : Id; }
    [[nodiscard]] const std::shared_ptr<NetworkSceneContext>& Context() const { return m_context; }
    void SetContext(std::shared_ptr<NetworkSceneContext> context) { m_context = std::move(context); }

    [[nodiscard]] int SyncGroup() const { return m_syncGroup; }
    void SetSyncGroup(int syncGroup);

    /// The container seen by lookups. A plain copy points it at the source's, while `TypedBehaviours` stays.
    [[nodiscard]] ObjectBehaviours* Behaviours() const override { return m_behaviours.get(); }
    [[nodiscard]] const std::shared_ptr<ObjectBehaviours>& TypedBehaviours() const { return m_typedBehaviours; }
    [[nodiscard]] const std::shared_ptr<ObjectBehavioursObserver>& BehaviourObserver() const {
        return m_behaviourObserver;
    }

    std::shared_ptr<INetworkBehaviour> AddBehaviour(const std::shared_ptr<INetworkBehaviour>& behaviour,
                                                    std::type_index type);
    std::shared_ptr<INetworkBehaviour> AddBehaviour(const std::shared_ptr<INetworkBehaviour>& behaviour) {
        if (!behaviour) {
            return nullptr;
        }
        const INetworkBehaviour& held = *behaviour;
        return AddBehaviour(behaviour, typeid(held));
    }
    /// Skips a null behaviour together with its type.
    void AddBehaviours(const std::vector<std::shared_ptr<INetworkBehaviour>>& behaviours,
                       const std::vector<std::type_index>& types);
    /// Throws for a behaviour that cannot be cloned.
    void AddClonedBehaviours(const std::vector<std::shared_ptr<INetworkBehaviour>>& behaviours,
                             const std::vector<std::type_index>& types);

    void Invalidate() { Invalid = true; }
    [[nodiscard]] static bool IsNullOrInvalid(const NetworkSceneObject* go) { return go == nullptr || go->Invalid; }

    /// Same id and equal transforms.
    [[nodiscard]] static bool Compare(const NetworkSceneObject& a, const NetworkSceneObject& b);
    [[nodiscard]] int GetHashCode() const;
    [[nodiscard]] std::string ToString() const;

    /// Shares this object's behaviours.
    [[nodiscard]] std::shared_ptr<NetworkSceneObject> Clone();
    /// With clones of the behaviours.
    [[nodiscard]] std::shared_ptr<NetworkSceneObject> DeepClone();
    void Copy(const NetworkSceneObject& other);
    void DeepCopy(const NetworkSceneObject& other);

    /// Wakes the behaviours added since the last call, and ends those removed.
    void UpdatePendingLogic();
    void Update(float dt);
    void OnDestroy();
    void Dispose() override;

protected:
    virtual void OnBehaviourAdded(INetworkBehaviour& behaviour) { behaviour.OnStart(); }
    virtual void OnBehaviourRemoved(INetworkBehaviour& behaviour) { behaviour.OnDestroy(); }

private:
    [[nodiscard]] std::shared_ptr<NetworkSceneObject> NewFromPool() const;
    [[nodiscard]] std::vector<std::shared_ptr<INetworkBehaviour>> Snapshot() const;

    int m_syncGroup = 0;
    std::shared_ptr<NetworkSceneContext> m_context;
    std::shared_ptr<ObjectBehaviours> m_behaviours;
    std::shared_ptr<ObjectBehaviours> m_typedBehaviours;
    std::shared_ptr<ObjectBehavioursObserver> m_behaviourObserver;
};

/// A group of objects synced at one interval.
struct SyncGroupSettings {
    float SyncInterval = 0;

    void Describe(Host::Fields& fields);
};

class SyncGroup {
public:
    explicit SyncGroup(SyncGroupSettings settings) : Settings(settings) {}

    SyncGroupSettings Settings;
    float TimeSinceLastSync = 0;

    [[nodiscard]] bool CanSync() const { return TimeSinceLastSync >= Settings.SyncInterval; }
    void Update(float dt) { TimeSinceLastSync += dt; }
    void ResetTimer() { TimeSinceLastSync = 0; }
    void AddObject(const std::shared_ptr<NetworkSceneObject>& obj) { m_objects.TryAdd(obj->Id, obj); }
    bool RemoveObject(int id) { return m_objects.Remove(id); }

private:
    Support::OrderedMap<int, std::shared_ptr<NetworkSceneObject>> m_objects;
};

} // namespace Orvane::Multiplayer
