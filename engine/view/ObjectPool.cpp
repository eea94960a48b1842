/*
 * Keeps copies of templates for reuse, so that a spawn can wake an idle copy instead of making
 * one. `ObjectPool` finds or makes the pool for a template, and the pool hands out its idle
 * members and takes them back. Each copy carries a `PoolMember`, which remembers its template, the
 * listeners to notify and how the copy looked when it was made. `OnBoardDestroyed` uses that
 * record to keep only idle copies that still match it. The pools and their common parent are held
 * per runtime.
 */
#include "engine/view/ObjectPool.h"

#include "engine/view/ViewTransform.h"
#include "host/Console.h"
#include "host/PerRuntime.h"
#include "host/animation/Animator.h"
#include "host/assets/Fields.h"

#include <fmt/format.h>

#include <algorithm>
#include <deque>
#include <unordered_map>

namespace Vesk::Pooling {
namespace {

Host::SceneObject& CreateTagged(std::string name, Host::Transform* parent) {
    Host::SceneObject& object = Host::SceneObject::Create(std::move(name));
    // A null parent leaves the object at the root of the scene.
    object.GetTransform().SetParent(parent, Host::Keep::World);
    object.SetTag(std::string(kPoolTag));
    return object;
}

template <class Part>
void RecordParts(const Host::SceneObject& object, std::vector<Part>& parts) {
    for (const Host::Transform* child : object.GetTransform().Children()) {
        // Records the object's own flag, not whether it is active in the hierarchy: the copy is
        // already switched off when its parts are recorded, so the hierarchy would call every part
        // inactive.
        parts.push_back({&child->Owner(), child->Owner().ActiveSelf()});
        RecordParts(child->Owner(), parts);
    }
}

/// True when the object and its descendants hold nothing but their places, sprites and animators. An animator stops
/// when its copy goes back to the pool and starts its clip anew when the copy is taken again, as on a fresh copy.
/// Whatever else a copy holds may keep state of the board that it served, as a particle system does the count of its
/// particles, which picks their pictures, where a fresh copy would start from nothing.
bool ShowsOnlySprites(const Host::SceneObject& object) {
    const bool onlySprites = std::ranges::all_of(object.Components(), [](const auto& component) {
        return dynamic_cast<const Host::Transform*>(component.get()) != nullptr ||
               dynamic_cast<const Host::SpriteRenderer*>(component.get()) != nullptr ||
               dynamic_cast<const Host::Animator*>(component.get()) != nullptr ||
               dynamic_cast<const PoolMember*>(component.get()) != nullptr;
    });
    return onlySprites && std::ranges::all_of(object.GetTransform().Children(), [](const Host::Transform* child) {
               return ShowsOnlySprites(child->Owner());
           });
}

template <class Listener>
std::vector<Host::Ref<Listener>> ListenersIn(const Host::SceneObject& object) {
    // The copy is inactive when its listeners are gathered, so a search of active objects alone
    // would miss them.
    const std::vector<Listener*> found = object.GetComponentsInChildren<Listener>(Host::Inactive::Include);
    return {found.begin(), found.end()};
}

template <class Listener>
void Notify(const std::vector<Host::Ref<Listener>>& listeners, void (Listener::*notice)()) {
    for (const Host::Ref<Listener>& listener : listeners) {
        // A listener may have been destroyed since the copy was made.
        if (listener) {
            (*listener.*notice)();
        }
    }
}

} // namespace

/// The copies of one template. The one that has been idle longest is handed out first.
class Pool {
public:
    Pool(const Host::SceneObject& original, int initialQuantity, Host::Transform* inactiveObjects, int serial)
        : m_template(original), m_parent(CreateTagged({}, inactiveObjects)), m_serial(serial) {
        const auto* settings = original.GetComponent<PoolSettings>();
        // Settings on the template win over the caller: if 10 copies are asked for and the
        // settings say 3, the pool starts with 3.
        m_initialQuantity = settings != nullptr ? settings->PoolSize() : initialQuantity;
        AddObjects(m_initialQuantity);
    }

    /// False once its scene or its template is gone.
    [[nodiscard]] bool IsAlive() const { return m_template && m_parent; }
    /// Counts the pools in the order they were made.
    [[nodiscard]] int Serial() const { return m_serial; }

    /// Destroys what would have gone with a board that held the pool, and keeps the idle members that are as they
    /// were made. False when the pool itself goes, as its template is gone.
    bool LetBoardGo() {
        if (!IsAlive()) {
            Host::DestroyImmediate(m_parent.Get());
            return false;
        }
        // The objects are gathered first and destroyed after the walk, since destroying a child at
        // once would change the list that is being walked.
        std::vector<Host::SceneObject*> doomed;
        for (const Host::Transform* child : m_parent->GetTransform().Children()) {
            const auto* member = child->Owner().GetComponent<PoolMember>();
            if (member != nullptr && member->m_isIdle) {
                // Has to come before `IsAsMade`, which compares sorting orders too. A copy that
                // differs in nothing else can then be kept.
                member->RestoreSortingOrders();
            }
            // A copy that was spawned by position is still a child of the pool's object while in
            // use. It is not idle, so it goes too.
            if (member == nullptr || !member->m_isIdle || !member->IsAsMade()) {
                doomed.push_back(&child->Owner());
            } else {
                // The copy itself stays, but loses the objects that were hung on it after it was
                // made.
                member->CollectStrangers(child->Owner(), doomed);
            }
        }
        for (Host::SceneObject* object : doomed) {
            Host::DestroyImmediate(object);
        }
        // The destroyed members have left null references in the queue.
        std::erase_if(m_inactive, [](const Host::Ref<PoolMember>& member) { return !member; });
        return true;
    }

    void AddObjects(int quantity) {
        for (int added = 0; added < quantity; ++added) {
            AddObjectToPool();
        }
    }

    // Position and rotation are in the world. The copy is not given a new parent, so it stays
    // under the pool's object while it is in use.
    Host::SceneObject& Spawn(Host::Vector3 position, Host::Quaternion rotation) {
        PoolMember& member = GetPoolMember();
        member.GetTransform().SetPosition(position);
        member.GetTransform().SetRotation(rotation);
        // A copy may come back from its last use with another scale.
        member.GetTransform().SetLocalScale(m_template->GetTransform().LocalScale());
        return Ready(member);
    }

    Host::SceneObject& Spawn(Host::Transform& parent) {
        PoolMember& member = GetPoolMember();
        // Keeps the local values, so the copy takes its place relative to the new parent.
        member.GetTransform().SetParent(&parent, Host::Keep::Local);
        return Ready(member);
    }

    void Despawn(PoolMember& member) {
        // A second despawn of the same copy ends here. Otherwise it would be queued twice and
        // handed to two users.
        if (std::exchange(member.m_isIdle, true)) {
            return;
        }
        member.Owner().SetActive(false);
        member.GetTransform().SetParent(&m_parent->GetTransform(), Host::Keep::Local);
        Notify(member.m_onDespawnComponents, &IOnDespawn::OnDespawn);
        // Queued only after the listeners have run, so that one that spawns from this pool cannot
        // be given the copy that is just being put away.
        m_inactive.emplace_back(member);
    }

    /// False when someone has woken an idle member, which then keeps the pool.
    bool Clear() {
        std::erase_if(m_inactive, [](const Host::Ref<PoolMember>& member) {
            // An idle member that is active again is in use by someone, so it is neither destroyed
            // nor dropped from the queue.
            if (member && member->Owner().ActiveInHierarchy()) {
                return false;
            }
            Host::Destroy(member ? &member->Owner() : nullptr);
            return true;
        });
        // Numbering goes on after the members that are left: with two of them, the next copy is
        // number 3.
        m_nextId = static_cast<int>(m_inactive.size()) + 1;
        // The pool's object may only go when no member is left, as those that stay may be its
        // children.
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
        // Comes after the copy is switched off and has its `PoolMember`, as `Initialize` records
        // the copy in that state.
        member.Initialize(*m_template);
        m_inactive.emplace_back(member);
    }

    void SetPoolDisplayName() {
        m_parent->SetName(fmt::format("{0} Pool - Size: {1} - [{2} -> {3}]", m_template->Name(), m_nextId,
                                      m_initialQuantity, m_createdAfterInitialSetup));
    }

    PoolMember& GetPoolMember() {
        // Skips members that were destroyed while idle. The loop ends at the latest when the queue
        // runs dry, because a new copy is then made and taken.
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
        // Cleared before the listeners run, so that a listener can despawn the copy from within
        // `OnSpawn`. With the flag still set, `Despawn` would do nothing.
        member.m_isIdle = false;
        member.Owner().SetActive(true);
        Notify(member.m_onSpawnComponents, &IOnSpawn::OnSpawn);
        return member.Owner();
    }

    Host::Ref<const Host::SceneObject> m_template;
    Host::Ref<Host::SceneObject> m_parent;
    std::deque<Host::Ref<PoolMember>> m_inactive;
    int m_serial = 0;
    int m_initialQuantity = 0;
    int m_nextId = 1;
    int m_createdAfterInitialSetup = 0;
};

namespace {

struct Pools {
    /// Only looked up, never walked: the order of addresses must not show.
    std::unordered_map<const Host::SceneObject*, Pool> byTemplate;
    // One controller for each type.
    std::unordered_map<std::type_index, Host::Ref<IPoolController>> poolControllers;
    // Null until `InitInactiveObjectsParent` has run. Pools made before that stand at the root of
    // the scene and are not carried over to the next one by this parent.
    Host::Ref<Host::Transform> parent;
    int poolsMade = 0;
};

Pools& GetPools() {
    return Host::PerRuntime<Pools>();
}

Pool* FindPool(const Host::SceneObject* original) {
    const auto found = GetPools().byTemplate.find(original);
    // A pool whose scene or template is gone counts as missing, though its entry may still be in
    // the map.
    return found != GetPools().byTemplate.end() && found->second.IsAlive() ? &found->second : nullptr;
}

// The quantity matters only when a pool is made; a living pool is returned as it is. The reference
// holds until the entry is erased or replaced, since an `unordered_map` does not move its elements
// when it grows.
Pool& PoolFor(const Host::SceneObject& original, int quantity = ObjectPool::DEFAULT_POOL_SIZE) {
    if (Pool* pool = FindPool(&original)) {
        return *pool;
    }
    Pools& pools = GetPools();
    // Assigns over an entry whose pool is dead. A plain insert would leave the dead pool in place
    // and return it.
    return pools.byTemplate.insert_or_assign(&original, Pool(original, quantity, pools.parent.Get(), ++pools.poolsMade))
        .first->second;
}

} // namespace

void PoolSettings::Describe(Host::Fields& fields) {
    fields("poolSize", m_poolSize);
}

void PoolMember::Initialize(const Host::SceneObject& original) {
    m_originalTemplate = &original;
    // The records are taken before the `OnPool` listeners run, so a look or an active state that a
    // listener changes counts as a difference in `IsAsMade`.
    RecordParts(Owner(), m_parts);
    if (ShowsOnlySprites(Owner())) {
        const auto recordOrder = [this](Host::SceneObject& object) {
            auto* renderer = object.GetComponent<Host::Renderer>();
            // Objects without a renderer are recorded too, with order 0, because they may hold a
            // view node whose order has to be put back.
            m_orders.push_back({object, renderer, renderer != nullptr ? renderer->sortingOrder : 0});
        };
        recordOrder(Owner());
        for (const Part& part : m_parts) {
            recordOrder(*part.object);
        }
    }
    for (Host::SpriteRenderer* renderer :
         Owner().GetComponentsInChildren<Host::SpriteRenderer>(Host::Inactive::Include)) {
        // Taken for every copy that has sprites, while the orders above are kept only for copies
        // that show nothing else. On other copies, a changed order is not restored and makes
        // `IsAsMade` false.
        m_looks.push_back(Looks::Of(*renderer));
    }
    m_onSpawnComponents = ListenersIn<IOnSpawn>(Owner());
    m_onDespawnComponents = ListenersIn<IOnDespawn>(Owner());
    Notify(ListenersIn<IOnPool>(Owner()), &IOnPool::OnPool);
}

PoolMember::Looks PoolMember::Looks::Of(Host::SpriteRenderer& renderer) {
    // Serves both for the record and for the later comparison, so a property added here is covered
    // by both.
    return {.renderer = renderer,
            .sprite = renderer.sprite,
            .color = renderer.color,
            .size = renderer.GivenSize(),
            .sortingOrder = renderer.sortingOrder,
            .flipX = renderer.flipX,
            .flipY = renderer.flipY};
}

void PoolMember::RestoreSortingOrders() const {
    for (const Order& order : m_orders) {
        // A view node keeps an order of its own, which it took from its renderer when it was added, as it would on a
        // fresh copy. Setting it also sets the renderer to the sum with the parents', which is put right after.
        if (auto* view = order.object ? order.object->GetComponent<View::ViewTransform>() : nullptr) {
            view->SetSortingOrder(order.sortingOrder);
        }
        if (order.renderer) {
            order.renderer->sortingOrder = order.sortingOrder;
        }
    }
}

bool PoolMember::IsAsMade() const {
    // Each part must still exist, have its first active state and hang somewhere below this copy.
    // Position, rotation and scale are not compared, and neither are added objects, which
    // `CollectStrangers` finds.
    const bool hasItsParts = std::ranges::all_of(m_parts, [this](const Part& part) {
        return part.object && part.object->ActiveSelf() == part.isActive &&
               part.object->GetTransform().IsChildOf(GetTransform());
    });
    return hasItsParts && std::ranges::all_of(m_looks, [](const Looks& looks) {
               return looks.renderer && Looks::Of(*looks.renderer) == looks;
           });
}

void PoolMember::CollectStrangers(const Host::SceneObject& object, std::vector<Host::SceneObject*>& strangers) const {
    for (const Host::Transform* child : object.GetTransform().Children()) {
        const bool isPart =
            std::ranges::any_of(m_parts, [&](const Part& part) { return part.object == &child->Owner(); });
        if (isPart) {
            // Goes down only into original parts. What hangs below a stranger is destroyed along
            // with it, so listing it as well would name an object twice.
            CollectStrangers(child->Owner(), strangers);
        } else {
            strangers.push_back(&child->Owner());
        }
    }
}

void PoolMember::Despawn() {
    ObjectPool::Despawn(Owner());
}

void ObjectPool::InitInactiveObjectsParent() {
    // Further calls do nothing while the parent exists; once it is destroyed, the reference is
    // null and the next call makes a new one.
    if (GetPools().parent) {
        return;
    }
    Host::SceneObject& object = CreateTagged("Inactive objects", nullptr);
    // Pools under this parent outlive a change of scene, and their idle copies with them.
    Host::KeepAcrossScenes(object);
    GetPools().parent = object.GetTransform();
}

void ObjectPool::OnBoardDestroyed() {
    // Walked in the order they were made, so that nothing shows the order of addresses.
    std::vector<std::pair<const Host::SceneObject*, Pool*>> pools;
    for (auto& [original, pool] : GetPools().byTemplate) {
        // The pointers stay valid in the loop below, as erasing one entry of an `unordered_map`
        // leaves the others where they are.
        pools.emplace_back(original, &pool);
    }
    std::ranges::sort(pools, {}, [](const auto& entry) { return entry.second->Serial(); });
    for (const auto& [original, pool] : pools) {
        if (!pool->LetBoardGo()) {
            GetPools().byTemplate.erase(original);
        }
    }
}

void ObjectPool::Init(const Host::SceneObject& original, int quantity) {
    // Adds nothing to a living pool, unlike `AddObjectsToPool`, which makes that many more copies.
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
        // The entry stays when `Clear` had to keep a member. Once it is erased, copies still in
        // use have no pool to return to, and `Despawn` destroys them.
        GetPools().byTemplate.erase(&original);
    }
}

Host::SceneObject& ObjectPool::Spawn(const Host::SceneObject& original, Host::Vector3 position,
                                     Host::Quaternion rotation) {
    // The first spawn of a template makes its pool, with the default number of copies.
    return PoolFor(original).Spawn(position, rotation);
}

Host::SceneObject& ObjectPool::Spawn(const Host::SceneObject& original, Host::Transform& parent) {
    return PoolFor(original).Spawn(parent);
}

void ObjectPool::Despawn(Host::SceneObject& object) {
    // An object already marked for destruction must not enter the queue, where it would soon be a
    // null reference.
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
    // The first controller registered for a type stays. A later one is ignored until the type is
    // unregistered.
    GetPools().poolControllers.try_emplace(type, controller);
}

void ObjectPool::UnregisterPoolController(std::type_index type) {
    GetPools().poolControllers.erase(type);
}

} // namespace Vesk::Pooling
