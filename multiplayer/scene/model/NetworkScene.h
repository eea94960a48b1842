#pragma once

#include "multiplayer/scene/model/NetworkSceneObject.h"
#include "support/OrderedMap.h"

#include <functional>
#include <memory>
#include <vector>

namespace Orvane::Multiplayer {

using SceneBehaviours = NetworkBehaviourContainer<INetworkSceneBehaviour>;
using SceneBehavioursObserver = NetworkBehaviourContainerObserver<INetworkSceneBehaviour>;

/// The replicated scene: objects by id, in the order they were added, and the scene's own behaviours. Local objects
/// are held but never written.
class NetworkScene : public INetworkBehaviourProvider, public Support::IDisposable {
public:
    using ObjectPointer = std::shared_ptr<NetworkSceneObject>;
    using ObjectMap = Support::OrderedMap<int, ObjectPointer>;
    /// (source object, target object).
    using PairOperation = std::function<void(NetworkSceneObject& source, NetworkSceneObject& target)>;
    static constexpr int InitialObjectId = 1;

    explicit NetworkScene(std::shared_ptr<NetworkSceneContext> context);

    Support::Event<NetworkSceneObject&> OnObjectAdded;
    Support::Event<NetworkSceneObject&> OnObjectRemoved;

    int FreeObjectId = InitialObjectId;

    [[nodiscard]] const std::shared_ptr<NetworkSceneContext>& Context() const { return m_context; }
    void SetContext(std::shared_ptr<NetworkSceneContext> context) { m_context = std::move(context); }

    [[nodiscard]] ObjectPointer FindObject(int id) const;
    [[nodiscard]] int ObjectsCount() const { return static_cast<int>(m_objects.size()); }
    [[nodiscard]] int SyncObjectsCount() const { return static_cast<int>(m_syncObjects.size()); }
    [[nodiscard]] const ObjectMap& Objects() const { return m_objects; }
    [[nodiscard]] const ObjectMap& SyncObjects() const { return m_syncObjects; }
    /// Copies into the caller's list, so that the scene may change while it is walked.
    void GetObjectEnumerator(std::vector<ObjectPointer>& list) const;
    void GetSyncObjectEnumerator(std::vector<ObjectPointer>& list) const;

    /// The next id, counting on from the highest one added.
    int ProvideObjectId() { return ++FreeObjectId; }
    /// Throws for an id that is taken, changing nothing.
    virtual void AddObject(const ObjectPointer& obj);
    /// Marks the object invalid and tells the scene behaviours; the object is not disposed.
    bool RemoveObject(const ObjectPointer& go);
    bool RemoveObject(int id) { return RemoveObject(FindObject(id)); }

    [[nodiscard]] SceneBehaviours* Behaviours() const override { return m_behaviours.get(); }
    [[nodiscard]] const std::shared_ptr<SceneBehaviours>& TypedBehaviours() const { return m_typedBehaviours; }
    void AddBehaviour(const std::shared_ptr<INetworkSceneBehaviour>& behaviour) { m_typedBehaviours->Add(behaviour); }
    void AddBehaviours(const std::vector<std::shared_ptr<INetworkSceneBehaviour>>& behaviours) {
        for (const auto& behaviour : behaviours) {
            AddBehaviour(behaviour);
        }
    }
    template <class K>
    [[nodiscard]] std::shared_ptr<K> GetBehaviour() const {
        return m_typedBehaviours->Get<K>();
    }

    void Clear();

    /// This scene becomes a copy of the other's sync objects: found ones are updated, missing ones added as clones and
    /// vanished ones removed. Local objects and scene behaviours stay as they are.
    void Copy(const NetworkScene& other, const PairOperation& newObjectCopy = nullptr,
              const PairOperation& customObjectCopy = nullptr);
    /// As `Copy`, with independent behaviours, scene behaviours included.
    void DeepCopy(const NetworkScene& other);
    [[nodiscard]] std::shared_ptr<NetworkScene> Clone() const;
    [[nodiscard]] std::shared_ptr<NetworkScene> DeepClone() const;

    /// Same ids with equal objects; scene behaviours take no part.
    [[nodiscard]] static bool Compare(const NetworkScene& a, const NetworkScene& b);
    [[nodiscard]] int GetHashCode() const;

    void UpdatePendingLogic();
    void Update(float dt);
    void Dispose() override;

protected:
    virtual void OnBehaviourAdded(INetworkSceneBehaviour& behaviour) { behaviour.OnStart(); }
    virtual void OnBehaviourRemoved(INetworkSceneBehaviour& behaviour) { behaviour.OnDestroy(); }

private:
    std::shared_ptr<NetworkSceneContext> m_context;
    ObjectMap m_syncObjects;
    ObjectMap m_objects;
    std::shared_ptr<SceneBehaviours> m_behaviours;
    std::shared_ptr<SceneBehaviours> m_typedBehaviours;
    std::shared_ptr<SceneBehavioursObserver> m_behaviourObserver;
    std::vector<ObjectPointer> m_pendingAfterSceneObjectAdded;
};

} // namespace Orvane::Multiplayer

namespace Orvane::Multiplayer::NetworkBehaviourExtensions {

/// Helpers over an object's or a scene's behaviours; they answer nothing when it has no container.
[[nodiscard]] inline std::shared_ptr<Support::Object> GetBehaviour(const INetworkBehaviourProvider& provider,
                                                                   std::type_index type) {
    return provider.Behaviours() ? provider.Behaviours()->Get(type) : nullptr;
}

template <class K>
[[nodiscard]] std::shared_ptr<K> GetBehaviour(const INetworkBehaviourProvider& provider) {
    return provider.Behaviours() ? provider.Behaviours()->template Get<K>() : nullptr;
}

template <class K>
void GetBehaviours(const INetworkBehaviourProvider& provider, std::vector<std::shared_ptr<K>>& list) {
    list.clear();
    if (provider.Behaviours()) {
        provider.Behaviours()->GetAll(list);
    }
}

[[nodiscard]] inline bool ContainsBehaviour(const INetworkBehaviourProvider& provider,
                                            const Support::Object* behaviour) {
    return provider.Behaviours() && provider.Behaviours()->Contains(behaviour);
}

inline bool RemoveBehaviour(const INetworkBehaviourProvider& provider, const Support::Object* behaviour) {
    return provider.Behaviours() && provider.Behaviours()->Remove(behaviour);
}

template <class K>
int RemoveBehaviour(const INetworkBehaviourProvider& provider) {
    return provider.Behaviours() ? provider.Behaviours()->template Remove<K>() : 0;
}

template <class T>
void Add(NetworkBehaviourContainer<T>& container, const std::vector<std::shared_ptr<T>>& behaviours) {
    for (const auto& behaviour : behaviours) {
        container.Add(behaviour);
    }
}

/// Throws for a behaviour that cannot be cloned.
template <class T>
void AddCloned(NetworkBehaviourContainer<T>& container, const std::vector<std::shared_ptr<T>>& behaviours) {
    for (const auto& behaviour : behaviours) {
        if (behaviour) {
            container.Add(CloneBehaviour(behaviour));
        }
    }
}

} // namespace Orvane::Multiplayer::NetworkBehaviourExtensions
