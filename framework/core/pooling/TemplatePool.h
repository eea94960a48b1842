#pragma once

#include "host/scene/SceneObject.h"
#include "support/OrderedMap.h"

#include <optional>
#include <vector>

namespace Orvane::Pooling {

/// A scene object as the key of a table. It stays distinct from any later object at the same address.
class InstanceId {
public:
    explicit InstanceId(const Host::SceneObject* object)
        : m_address(object), m_life(object != nullptr ? object->Watch() : Support::LifeWatch()) {}

    bool operator==(const InstanceId&) const = default;

    struct Hash {
        std::size_t operator()(const InstanceId& id) const { return std::hash<const void*>()(id.m_address); }
    };

private:
    const void* m_address;
    Support::LifeWatch m_life;
};

/// The copies of one template in a `HostObjectPool`. A copy stays a member, even when something else destroys it.
class TemplatePool {
public:
    /// Parks its copies below the keeper's object.
    TemplatePool(Host::SceneObject& original, Host::Component& keeper);

    void GrowTo(int size);
    /// Null when the pool is empty and its template is gone.
    Host::SceneObject* Spawn(Host::Transform* parent, Host::Vector3 position, Host::Quaternion rotation);
    void Recycle(Host::SceneObject& copy);
    void RecycleAll();
    void Destroy();

    /// Nothing for an object that is no member.
    [[nodiscard]] std::optional<bool> IsSpawned(const Host::SceneObject* copy) const;
    /// The members that still exist.
    [[nodiscard]] std::vector<Host::SceneObject*> Copies(bool spawned) const;
    [[nodiscard]] int CountSpawned() const;
    [[nodiscard]] int CountInactive() const { return static_cast<int>(m_inactive.size()); }

private:
    struct ObjectState {
        Host::Ref<Host::SceneObject> object;
        bool spawned = false;
    };

    void AddCopies(int count);
    Host::SceneObject* TakeParked();

    Host::Ref<Host::SceneObject> m_template;
    Host::Ref<Host::SceneObject> m_root;
    std::vector<Host::Ref<Host::SceneObject>> m_inactive;
    Support::OrderedMap<InstanceId, ObjectState, InstanceId::Hash> m_members;
    int m_nextId = 1;
};

} // namespace Orvane::Pooling
