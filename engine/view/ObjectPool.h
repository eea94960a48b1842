#pragma once

#include "host/scene/SceneObject.h"

#include <string_view>
#include <typeindex>

namespace Vesk::Pooling {

/// The tag of the objects under which idle members lie.
inline constexpr std::string_view kPoolTag = "Vesk.Pool";

/// A component of a template that is told once, when its copy joins a pool.
class IOnPool : public virtual Support::Object {
public:
    virtual void OnPool() = 0;
};

/// A component of a template that is told whenever its copy is handed out.
class IOnSpawn : public virtual Support::Object {
public:
    virtual void OnSpawn() = 0;
};

/// A component of a template that is told whenever its copy comes back.
class IOnDespawn : public virtual Support::Object {
public:
    virtual void OnDespawn() = 0;
};

/// Whatever looks after the pooled objects of one class.
class IPoolController : public virtual Support::Object {};

/// On a template, how many copies its pool starts with.
class PoolSettings final : public Host::Component {
public:
    [[nodiscard]] int PoolSize() const { return m_poolSize; }
    void SetPoolSize(int value) { m_poolSize = value; }

    void Describe(Host::Fields& fields) override;

private:
    int m_poolSize = 1;
};

/// Marks an object as a pool's.
class PoolMember final : public Host::Component {
public:
    [[nodiscard]] const Host::SceneObject* OriginalTemplate() const { return m_originalTemplate; }
    void Despawn();

private:
    friend class Pool;

    void Initialize(const Host::SceneObject& original);

    const Host::SceneObject* m_originalTemplate = nullptr;
    std::vector<Host::Ref<IOnSpawn>> m_onSpawnComponents;
    std::vector<Host::Ref<IOnDespawn>> m_onDespawnComponents;
    bool m_isIdle = true;
};

/// Reuses the board's views, with one pool for each template. A pool grows by one whenever it is found empty.
namespace ObjectPool {

inline constexpr int DEFAULT_POOL_SIZE = 1;

/// Creates the object under which the pools lie from now on.
void InitInactiveObjectsParent(Host::Transform& parent);
/// Creates the template's pool, unless it has one.
void Init(const Host::SceneObject& original, int quantity = DEFAULT_POOL_SIZE);
void AddObjectsToPool(const Host::SceneObject& original, int quantity);
/// Destroys the idle members, and the pool with them.
void ClearPool(const Host::SceneObject& original);
/// Forgets all pools and destroys nothing.
void Reset();

/// The copy stays under its pool, with the template's scale.
Host::SceneObject& Spawn(const Host::SceneObject& original, Host::Vector3 position = {},
                         Host::Quaternion rotation = {});
/// The copy keeps its local placement.
Host::SceneObject& Spawn(const Host::SceneObject& original, Host::Transform& parent);

/// Spawns the component's object, and returns the component's twin.
template <std::derived_from<Host::Component> T, class... Placement>
T& Spawn(const T& original, Placement&&... placement) {
    return Spawn(original.Owner(), std::forward<Placement>(placement)...).template RequireComponent<T>();
}

/// Takes an object back; a second time does nothing. One without a pool is destroyed, with a warning.
void Despawn(Host::SceneObject& object);
void Despawn(Host::Component& component);

/// The first for a class stays.
void RegisterPoolController(std::type_index type, IPoolController& controller);
void UnregisterPoolController(std::type_index type);

} // namespace ObjectPool

namespace ObjectPoolExtensions {

/// Spawns a copy of the component's object beside that object.
template <std::derived_from<Host::Component> T>
T& GetFromPoolAsSibling(const T& original) {
    T& copy = ObjectPool::Spawn(original);
    copy.GetTransform().SetParent(original.GetTransform().Parent(), Host::Keep::Local);
    return copy;
}

} // namespace ObjectPoolExtensions

} // namespace Vesk::Pooling
