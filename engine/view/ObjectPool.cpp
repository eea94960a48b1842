#include "engine/view/ObjectPool.h"

#include "host/Console.h"
#include "host/PerRuntime.h"
#include "host/assets/Fields.h"

#include <fmt/format.h>

#include <deque>
#include <unordered_map>

namespace Vesk::Pooling {
namespace {

Host::SceneObject& CreateTagged(std::string name, Host::Transform* parent) {
    Host::SceneObject& object = Host::SceneObject::Create(std::move(name));
    object.GetTransform().SetParent(parent, Host::Keep::World);
    object.SetTag(std::string(kPoolTag));
    return object;
}

template <class Listener>
std::vector<Host::Ref<Listener>> ListenersIn(const Host::SceneObject& object) {
    const std::vector<Listener*> found = object.GetComponentsInChildren<Listener>(Host::Inactive::Include);
    return {found.begin(), found.end()};
}

template <class Listener>
void Notify(const std::vector<Host::Ref<Listener>>& listeners, void (Listener::*notice)()) {
    for (const Host::Ref<Listener>& listener : listeners) {
        if (listener) {
            (*listener.*notice)();
        }
    }
}

} // namespace

/// The copies of one template. The one that has been idle longest is handed out first.
class Pool {
public:
    Pool(const Host::SceneObject& original, int initialQuantity, Host::Transform* inactiveObjects)
        : m_template(original), m_parent(CreateTagged({}, inactiveObjects)) {
        const auto* settings = original.GetComponent<PoolSettings>();
        m_initialQuantity = settings != nullptr ? settings->PoolSize() : initialQuantity;
        AddObjects(m_initialQuantity);
    }

    /// False once its scene or its template is gone.
    [[nodiscard]] bool IsAlive() const { return m_template && m_parent; }

    void AddObjects(int quantity) {
        for (int added = 0; added < quantity; ++added) {
            AddObjectToPool();
        }
    }

    Host::SceneObject& Spawn(Host::Vector3 position, Host::Quaternion rotation) {
        PoolMember& member = GetPoolMember();
        member.GetTransform().SetPosition(position);
        member.GetTransform().SetRotation(rotation);
        member.GetTransform().SetLocalScale(m_template->GetTransform().LocalScale());
        return Ready(member);
    }

    Host::SceneObject& Spawn(Host::Transform& parent) {
        PoolMember& member = GetPoolMember();
        member.GetTransform().SetParent(&parent, Host::Keep::Local);
        return Ready(member);
    }

    void Despawn(PoolMember& member) {
        if (std::exchange(member.m_isIdle, true)) {
            return;
        }
        member.Owner().SetActive(false);
        member.GetTransform().SetParent(&m_parent->GetTransform(), Host::Keep::Local);
        Notify(member.m_onDespawnComponents, &IOnDespawn::OnDespawn);
        m_inactive.emplace_back(member);
    }

    /// False when someone has woken an idle member, which then keeps the pool.
    bool Clear() {
        std::erase_if(m_inactive, [](const Host::Ref<PoolMember>& member) {
            if (member && member->Owner().ActiveInHierarchy()) {
                return false;
            }
            Host::Destroy(member ? &member->Owner() : nullptr);
            return true;
        });
        m_nextId = static_cast<int>(m_inactive.size()) + 1;
        if (m_inactive.empty()) {
            Host::Destroy(m_parent.Get());
        }
        return m_inactive.empty();
    }

private:
    void AddObjectToPool() {
        Host::SceneObject& object = Host::Instantiate(*m_template, &m_parent->GetTransform(), Host::Keep::Local);
        object.SetActive(false);
        object.SetName(fmt::format("{} ({})", m_template->Name(), m_nextId++));
        SetPoolDisplayName();
        PoolMember& member = object.AddComponent<PoolMember>();
        member.Initialize(*m_template);
        m_inactive.emplace_back(member);
    }

    void SetPoolDisplayName() {
        m_parent->SetName(fmt::format("{0} Pool - Size: {1} - [{2} -> {3}]", m_template->Name(), m_nextId,
                                      m_initialQuantity, m_createdAfterInitialSetup));
    }

    PoolMember& GetPoolMember() {
        while (true) {
            if (m_inactive.empty()) {
                ++m_createdAfterInitialSetup;
                AddObjectToPool();
            }
            const Host::Ref<PoolMember> member = m_inactive.front();
            m_inactive.pop_front();
            if (member) {
                return *member;
            }
            Host::LogWarning("Retrieved pool member was empty, getting new!");
        }
    }

    static Host::SceneObject& Ready(PoolMember& member) {
        member.m_isIdle = false;
        member.Owner().SetActive(true);
        Notify(member.m_onSpawnComponents, &IOnSpawn::OnSpawn);
        return member.Owner();
    }

    Host::Ref<const Host::SceneObject> m_template;
    Host::Ref<Host::SceneObject> m_parent;
    std::deque<Host::Ref<PoolMember>> m_inactive;
    int m_initialQuantity = 0;
    int m_nextId = 1;
    int m_createdAfterInitialSetup = 0;
};

namespace {

struct Pools {
    /// Only looked up, never walked: the order of addresses must not show.
    std::unordered_map<const Host::SceneObject*, Pool> byTemplate;
    std::unordered_map<std::type_index, Host::Ref<IPoolController>> poolControllers;
    Host::Ref<Host::Transform> parent;
};

Pools& GetPools() {
    return Host::PerRuntime<Pools>();
}

Pool* FindPool(const Host::SceneObject* original) {
    const auto found = GetPools().byTemplate.find(original);
    return found != GetPools().byTemplate.end() && found->second.IsAlive() ? &found->second : nullptr;
}

Pool& PoolFor(const Host::SceneObject& original, int quantity = ObjectPool::DEFAULT_POOL_SIZE) {
    if (Pool* pool = FindPool(&original)) {
        return *pool;
    }
    Pools& pools = GetPools();
    return pools.byTemplate.insert_or_assign(&original, Pool(original, quantity, pools.parent.Get())).first->second;
}

} // namespace

void PoolSettings::Describe(Host::Fields& fields) {
    fields("poolSize", m_poolSize);
}

void PoolMember::Initialize(const Host::SceneObject& original) {
    m_originalTemplate = &original;
    m_onSpawnComponents = ListenersIn<IOnSpawn>(Owner());
    m_onDespawnComponents = ListenersIn<IOnDespawn>(Owner());
    Notify(ListenersIn<IOnPool>(Owner()), &IOnPool::OnPool);
}

void PoolMember::Despawn() {
    ObjectPool::Despawn(Owner());
}

void ObjectPool::InitInactiveObjectsParent(Host::Transform& parent) {
    GetPools().parent = CreateTagged("Inactive objects", &parent).GetTransform();
}

void ObjectPool::Init(const Host::SceneObject& original, int quantity) {
    PoolFor(original, quantity);
}

void ObjectPool::AddObjectsToPool(const Host::SceneObject& original, int quantity) {
    if (Pool* pool = FindPool(&original)) {
        pool->AddObjects(quantity);
    } else {
        Init(original, quantity);
    }
}

void ObjectPool::ClearPool(const Host::SceneObject& original) {
    if (Pool* pool = FindPool(&original); pool != nullptr && pool->Clear()) {
        GetPools().byTemplate.erase(&original);
    }
}

void ObjectPool::Reset() {
    GetPools().byTemplate.clear();
    GetPools().parent = nullptr;
}

Host::SceneObject& ObjectPool::Spawn(const Host::SceneObject& original, Host::Vector3 position,
                                     Host::Quaternion rotation) {
    return PoolFor(original).Spawn(position, rotation);
}

Host::SceneObject& ObjectPool::Spawn(const Host::SceneObject& original, Host::Transform& parent) {
    return PoolFor(original).Spawn(parent);
}

void ObjectPool::Despawn(Host::SceneObject& object) {
    if (object.IsDoomed()) {
        return;
    }
    auto* member = object.GetComponent<PoolMember>();
    if (member == nullptr) {
        Host::LogWarning("Object '" + object.Name() + "' wasn't spawned from a pool. Destroying it instead.");
        Host::Destroy(&object);
    } else if (Pool* pool = FindPool(member->OriginalTemplate())) {
        pool->Despawn(*member);
    } else {
        Host::LogWarning("Object's '" + object.Name() + "' pool was destroyed. Destroying it instead of despawning.");
        Host::Destroy(&object);
    }
}

void ObjectPool::Despawn(Host::Component& component) {
    Despawn(component.Owner());
}

void ObjectPool::RegisterPoolController(std::type_index type, IPoolController& controller) {
    GetPools().poolControllers.try_emplace(type, controller);
}

void ObjectPool::UnregisterPoolController(std::type_index type) {
    GetPools().poolControllers.erase(type);
}

} // namespace Vesk::Pooling
