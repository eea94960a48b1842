#pragma once

#include "support/Object.h"

#include <cstdint>
#include <memory>
#include <typeindex>
#include <vector>

namespace Orvane::Multiplayer {

class NetworkScene;
class NetworkSceneObject;

/// A behaviour that can make an independent copy of itself.
template <class T>
class ICloneable : public virtual Support::Object {
public:
    [[nodiscard]] virtual std::shared_ptr<T> Clone() = 0;
};

/// A behaviour that can take over the state of another instance of its type.
class ICopyableBehaviour : public virtual Support::Object {
public:
    virtual void Copy(const Support::Object& other) = 0;
};

/// A behaviour that its controller calls once more each frame, after every object has been updated.
class ILateUpdateable : public virtual Support::Object {
public:
    virtual void LateUpdate(float dt) = 0;
};

/// Logic and state attached to one object. The object owns it; it links back to the object weakly.
class INetworkBehaviour : public virtual Support::Object {
public:
    virtual void SetSceneObject(const std::shared_ptr<NetworkSceneObject>& sceneObject) = 0;
    virtual void OnAwake() = 0;
    virtual void OnStart() = 0;
    virtual void OnDestroy() = 0;
    virtual void Update(float dt) = 0;
    virtual void Dispose() = 0;
};

/// Logic and state attached to a whole scene.
class INetworkSceneBehaviour : public virtual Support::Object {
public:
    virtual void SetScene(const std::shared_ptr<NetworkScene>& scene) = 0;
    virtual void OnStart() = 0;
    virtual void OnDestroy() = 0;
    virtual void OnInstantiateObject(NetworkSceneObject& go) = 0;
    virtual void OnDestroyObject(int id) = 0;
    virtual void Update(float dt) = 0;
    virtual void Dispose() = 0;
};

/// A container of behaviours seen without knowing which contract it holds, so that the same lookups serve an
/// object's behaviours and a scene's.
class INetworkBehaviourContainer : public virtual Support::Object {
public:
    /// Places, empty ones included.
    [[nodiscard]] virtual int Count() const = 0;
    /// The behaviour in `place`, or null for an empty place.
    [[nodiscard]] virtual Support::Object* BehaviourAt(int place) const = 0;
    /// The first behaviour added under exactly this type.
    [[nodiscard]] virtual std::shared_ptr<Support::Object> Get(std::type_index type) const = 0;
    [[nodiscard]] virtual bool Contains(const Support::Object* o) const = 0;
    virtual bool Remove(const Support::Object* o) = 0;

    /// The first behaviour that is a `K`.
    template <class K>
    [[nodiscard]] std::shared_ptr<K> Get() const {
        for (int i = 0; i < Count(); ++i) {
            Support::Object* b = BehaviourAt(i);
            if (auto* typed = dynamic_cast<K*>(b)) {
                return {b->shared_from_this(), typed};
            }
        }
        return nullptr;
    }
    /// Every behaviour that is a `K`, in place order.
    template <class K>
    void GetAll(std::vector<std::shared_ptr<K>>& list) const {
        list.clear();
        for (int i = 0; i < Count(); ++i) {
            Support::Object* b = BehaviourAt(i);
            if (auto* typed = dynamic_cast<K*>(b)) {
                list.emplace_back(b->shared_from_this(), typed);
            }
        }
    }
    /// Removes every behaviour that is a `K`, and counts them.
    template <class K>
    int Remove() {
        std::vector<std::shared_ptr<Support::Object>> kind;
        for (int i = 0; i < Count(); ++i) {
            if (Support::Object* b = BehaviourAt(i); dynamic_cast<K*>(b) != nullptr) {
                kind.push_back(b->shared_from_this());
            }
        }
        for (const auto& b : kind) {
            Remove(b.get());
        }
        return static_cast<int>(kind.size());
    }
};

/// Whatever carries a behaviour container: an object or a scene.
class INetworkBehaviourProvider : public virtual Support::Object {
public:
    /// None once disposed.
    [[nodiscard]] virtual INetworkBehaviourContainer* Behaviours() const = 0;
};

/// The base of object behaviours: every hook does nothing, and a disposed behaviour goes back to its owner's pool.
class NetworkBehaviour : public INetworkBehaviour, public ICloneable<INetworkBehaviour> {
public:
    void SetSceneObject(const std::shared_ptr<NetworkSceneObject>& sceneObject) override { m_go = sceneObject; }
    [[nodiscard]] std::shared_ptr<NetworkSceneObject> SceneObject() const { return m_go.lock(); }
    /// Takes over the owner of `other`, when there is one.
    void Copy(const NetworkBehaviour* other) {
        if (other != nullptr) {
            m_go = other->m_go;
        }
    }

    void OnAwake() override {}
    void OnStart() override {}
    void OnDestroy() override {}
    void Update(float) override {}
    void Dispose() override;

protected:
    std::weak_ptr<NetworkSceneObject> m_go;
};

/// The base of scene behaviours, with hooks that do nothing.
class NetworkSceneBehaviour : public INetworkSceneBehaviour {
public:
    void SetScene(const std::shared_ptr<NetworkScene>& scene) override { m_scene = scene; }
    [[nodiscard]] std::shared_ptr<NetworkScene> Scene() const { return m_scene.lock(); }

    void OnStart() override {}
    void OnDestroy() override {}
    void OnInstantiateObject(NetworkSceneObject&) override {}
    void OnDestroyObject(int) override {}
    void Update(float) override {}
    void Dispose() override;

protected:
    std::weak_ptr<NetworkScene> m_scene;
};

} // namespace Orvane::Multiplayer
