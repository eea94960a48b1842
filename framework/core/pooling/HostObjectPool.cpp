/*
 * Routes the static pooling calls to one `TemplatePool` per template, held in a table keyed by the
 * template's id. Calls that name a template look its pool up directly; calls that name a copy have
 * to ask the pools in turn. The singleton instance is needed only to make or grow a pool and to
 * hold the startup list, so counting, recycling and destroying work from the table alone.
 */
#include "framework/core/pooling/HostObjectPool.h"

#include "framework/core/base/SceneObjectExtension.h"
#include "framework/core/pooling/TemplatePool.h"
#include "host/assets/Fields.h"

namespace Orvane::Pooling {

using Host::SceneObject;

namespace {

/// Shared, because a component that a pool calls may destroy that pool.
using PoolPtr = std::shared_ptr<TemplatePool>;
using PoolTable = Support::OrderedMap<InstanceId, PoolPtr, InstanceId::Hash>;

PoolTable& Pools() {
    return Host::PerRuntime<PoolTable>();
}

PoolPtr PoolOfTemplate(const SceneObject* original) {
    const PoolPtr* pool = Pools().Find(InstanceId(original));
    return pool != nullptr ? *pool : nullptr;
}

// The table is keyed by template, so a copy's pool is found by a search whose cost grows with the
// number of pools. A parked copy belongs to its pool as much as a spawned one, hence the test for
// an answer and not for true.
PoolPtr PoolOfCopy(const SceneObject* copy) {
    for (const auto& [id, pool] : Pools()) {
        if (pool->IsSpawned(copy).has_value()) {
            return pool;
        }
    }
    return nullptr;
}

PoolPtr PoolOfAtLeast(SceneObject* original, int size) {
    // Without a live template and a singleton instance nothing is made, and a pool that already
    // exists is not grown either.
    HostObjectPool* keeper = original != nullptr && !original->IsExpired() ? HostObjectPool::Instance() : nullptr;
    if (keeper == nullptr) {
        return nullptr;
    }
    PoolPtr pool = PoolOfTemplate(original);
    if (!pool) {
        pool = Pools().Set(InstanceId(original), std::make_shared<TemplatePool>(*original, *keeper));
    }
    pool->GrowTo(size);
    return pool;
}

// Only a new pool is given its one copy here; an existing pool is returned as it is, even when all
// its copies are in use.
PoolPtr ExistingOrNewPool(SceneObject* original) {
    const PoolPtr pool = PoolOfTemplate(original);
    return pool ? pool : PoolOfAtLeast(original, 1);
}

} // namespace

TemplatePool* HostObjectPool::CreatePool(SceneObject* original, int initialSize) {
    // Ownership stays with the table, so the caller's pointer must not be used after `DestroyPool`
    // or `DestroyAll` has taken the pool out.
    return PoolOfAtLeast(original, initialSize).get();
}

TemplatePool* HostObjectPool::GetOrCreatePool(SceneObject* original) {
    return ExistingOrNewPool(original).get();
}

bool HostObjectPool::IsPoolCreated(const SceneObject* original) {
    return PoolOfTemplate(original) != nullptr;
}

void HostObjectPool::CreateStartupPools() {
    HostObjectPool* instance = Instance();
    // The flag is set before the first pool is made, so a second call does nothing, even one that
    // comes from a component while the loop below still runs.
    if (instance == nullptr || std::exchange(instance->m_startupPoolsCreated, true)) {
        return;
    }
    for (const StartupPool& startup : instance->StartupPools) {
        CreatePool(startup.original.Get(), startup.size);
    }
}

SceneObject* HostObjectPool::Spawn(SceneObject* original, Host::Transform* parent, Host::Vector3 position,
                                   Host::Quaternion rotation) {
    // The template is checked here because the lookup would still find the pool of an expired one.
    const PoolPtr pool = original != nullptr && !original->IsExpired() ? ExistingOrNewPool(original) : nullptr;
    return pool ? pool->Spawn(parent, position, rotation) : nullptr;
}

void HostObjectPool::Recycle(SceneObject* copy) {
    if (copy == nullptr || copy->IsExpired()) {
        return;
    }
    if (const PoolPtr pool = PoolOfCopy(copy)) {
        pool->Recycle(*copy);
    } else {
        Base::DestroyAnyway(*copy);
    }
}

void HostObjectPool::RecycleAll(const SceneObject* original) {
    if (const PoolPtr pool = PoolOfTemplate(original)) {
        pool->RecycleAll();
    }
}

void HostObjectPool::RecycleAll() {
    // Walks a copy of the table, because a component told of its recycling may add or remove
    // pools. The copy also keeps each pool alive until its turn is over.
    for (const auto& [id, pool] : PoolTable(Pools())) {
        pool->RecycleAll();
    }
}

int HostObjectPool::CountInactive(const SceneObject* original) {
    const PoolPtr pool = PoolOfTemplate(original);
    return pool ? pool->CountInactive() : 0;
}

int HostObjectPool::CountSpawned(const SceneObject* original) {
    const PoolPtr pool = PoolOfTemplate(original);
    return pool ? pool->CountSpawned() : 0;
}

int HostObjectPool::CountAllInactive() {
    int count = 0;
    for (const auto& [id, pool] : Pools()) {
        count += pool->CountInactive();
    }
    return count;
}

std::vector<SceneObject*> HostObjectPool::GetSpawned(const SceneObject* original) {
    const PoolPtr pool = PoolOfTemplate(original);
    return pool ? pool->Copies(true) : std::vector<SceneObject*>();
}

std::vector<SceneObject*> HostObjectPool::GetInactive(const SceneObject* original) {
    const PoolPtr pool = PoolOfTemplate(original);
    return pool ? pool->Copies(false) : std::vector<SceneObject*>();
}

bool HostObjectPool::IsSpawned(const SceneObject* copy) {
    const PoolPtr pool = PoolOfCopy(copy);
    // Finding the pool is not enough, since it is found for parked copies too.
    return pool && pool->IsSpawned(copy) == true;
}

bool HostObjectPool::IsInPoolAndInactive(const SceneObject* copy) {
    const PoolPtr pool = PoolOfCopy(copy);
    return pool && pool->IsSpawned(copy) == false;
}

void HostObjectPool::DestroyPool(const SceneObject* original) {
    if (const PoolPtr pool = PoolOfTemplate(original)) {
        // Taken out of the table first, so that whatever runs during the destruction no longer
        // finds this pool. The local pointer keeps it alive until `Destroy` returns.
        Pools().Remove(InstanceId(original));
        pool->Destroy();
    }
}

void HostObjectPool::DestroyAll() {
    // The table is emptied before the first pool is destroyed, so a pool made meanwhile goes into
    // the new table and is not destroyed by this loop.
    for (const auto& [id, pool] : std::exchange(Pools(), {})) {
        pool->Destroy();
    }
}

void HostObjectPool::StartupPool::Describe(Host::Fields& fields) {
    fields("size", size);
    fields("template", original);
}

void HostObjectPool::Describe(Host::Fields& fields) {
    SceneBehaviourSingleton::Describe(fields);
    fields("startupPoolMode", StartupPoolMode);
    fields("startupPools", StartupPools);
}

void HostObjectPool::SingletonAwakened() {
    if (StartupPoolMode == StartupPoolModeEnum::AWAKE) {
        CreateStartupPools();
    }
}

void HostObjectPool::SingletonStarted() {
    if (StartupPoolMode == StartupPoolModeEnum::START) {
        CreateStartupPools();
    }
}

} // namespace Orvane::Pooling
