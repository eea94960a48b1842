#pragma once

#include "framework/core/pooling/IRecyclable.h"
#include "framework/core/utils/SceneBehaviourSingleton.h"

#include <vector>

namespace Orvane::Pooling {

class TemplatePool;

/// Reuses the copies of templates. A copy that is not in use is switched off and parked below this singleton's object.
/// The `IRecyclable` components on a copy's own object are told when it is spawned and recycled.
class HostObjectPool : public Utils::SceneBehaviourSingleton<HostObjectPool> {
public:
    enum class StartupPoolModeEnum { AWAKE, START };

    struct StartupPool {
        int size = 0;
        Host::Ref<Host::SceneObject> original;

        void Describe(Host::Fields& fields);
    };

    StartupPoolModeEnum StartupPoolMode = StartupPoolModeEnum::AWAKE;
    std::vector<StartupPool> StartupPools;

    /// Makes the template's pool, or grows it to this many copies, spawned ones included. Null for no template.
    static TemplatePool* CreatePool(Host::SceneObject* original, int initialSize);
    static TemplatePool* GetOrCreatePool(Host::SceneObject* original);
    [[nodiscard]] static bool IsPoolCreated(const Host::SceneObject* original);
    static void CreateStartupPools();

    /// The placement is local. The copy keeps the template's world scale, and without a parent stays below its pool.
    /// Null for no template.
    static Host::SceneObject* Spawn(Host::SceneObject* original, Host::Transform* parent = nullptr,
                                    Host::Vector3 position = {}, Host::Quaternion rotation = {});
    /// Destroys an object that belongs to no pool.
    static void Recycle(Host::SceneObject* copy);
    static void RecycleAll(const Host::SceneObject* original);
    static void RecycleAll();

    [[nodiscard]] static int CountInactive(const Host::SceneObject* original);
    [[nodiscard]] static int CountSpawned(const Host::SceneObject* original);
    [[nodiscard]] static int CountAllInactive();
    [[nodiscard]] static std::vector<Host::SceneObject*> GetSpawned(const Host::SceneObject* original);
    [[nodiscard]] static std::vector<Host::SceneObject*> GetInactive(const Host::SceneObject* original);
    [[nodiscard]] static bool IsSpawned(const Host::SceneObject* copy);
    [[nodiscard]] static bool IsInPoolAndInactive(const Host::SceneObject* copy);

    /// These destroy the spawned copies too.
    static void DestroyPool(const Host::SceneObject* original);
    static void DestroyAll();

    void Describe(Host::Fields& fields) override;

private:
    void SingletonAwakened() override;
    void SingletonStarted() override;

    bool m_startupPoolsCreated = false;
};

constexpr std::string_view EnumNames(HostObjectPool::StartupPoolModeEnum) {
    return "AWAKE START";
}

} // namespace Orvane::Pooling
