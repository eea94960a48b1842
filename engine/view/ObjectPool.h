#pragma once

#include "host/render/SpriteRenderer.h"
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

    /// A part that the copy was made with, below its own object, and whether it was active then.
    struct Part {
        Host::Ref<Host::SceneObject> object;
        bool isActive = true;
    };
    /// The drawing order of the first renderer of the copy or of a part, as the copy was made, or zero without one. The
    /// board's views draw a part in its own order plus its parents', so that a copy that served a board lies in
    /// other orders than it was made with. One that shows nothing but sprites, animated or not, takes them back before
    /// the next board; the orders of any other are not kept, and it goes with its board as one whose sprites changed.
    struct Order {
        Host::Ref<Host::SceneObject> object;
        Host::Ref<Host::Renderer> renderer;
        int sortingOrder = 0;
    };
    /// How a sprite of the copy, its own or a part's, was drawn when the copy was made. Its owners may change that,
    /// and another board's expects it as made.
    struct Looks {
        Host::Ref<Host::SpriteRenderer> renderer;
        Host::AssetPtr<Host::Sprite> sprite;
        Host::Color color;
        std::optional<Host::Vector2> size;
        int sortingOrder = 0;
        bool flipX = false, flipY = false;

        [[nodiscard]] static Looks Of(Host::SpriteRenderer& renderer);
        bool operator==(const Looks&) const = default;
    };

    void Initialize(const Host::SceneObject& original);
    /// Gives the renderers and the view nodes of the copy and its parts the drawing orders that they were made with.
    void RestoreSortingOrders() const;
    /// True while every part is still in the copy and active as it was made, and its sprites look as they did.
    [[nodiscard]] bool IsAsMade() const;
    /// Adds the objects that others have put under the copy or under its parts.
    void CollectStrangers(const Host::SceneObject& object, std::vector<Host::SceneObject*>& strangers) const;

    const Host::SceneObject* m_originalTemplate = nullptr;
    std::vector<Part> m_parts;
    std::vector<Order> m_orders;
    std::vector<Looks> m_looks;
    std::vector<Host::Ref<IOnSpawn>> m_onSpawnComponents;
    std::vector<Host::Ref<IOnDespawn>> m_onDespawnComponents;
    bool m_isIdle = true;
};

/// Reuses the boards' views, with one pool for each template. A pool grows by one whenever it is found empty.
namespace ObjectPool {

inline constexpr int DEFAULT_POOL_SIZE = 1;

/// Creates, unless there is one, the object under which the pools lie. It is kept across scenes, so that the idle
/// copies of one board serve the boards that follow and are not made again for each level.
void InitInactiveObjectsParent();
/// For a board that goes. What went with the board while the pools lay under it goes now: the copies in use that lie
/// under their pool, whatever was put under an idle copy, and the pools whose template is gone. An idle copy that has
/// lost one of its parts, or whose sprites its owners changed, goes too, and is made anew when it is wanted. One that
/// shows nothing but sprites, animated or not, takes back the drawing orders that it was made with first.
void OnBoardDestroyed();
/// Creates the template's pool, unless it has one.
void Init(const Host::SceneObject& original, int quantity = DEFAULT_POOL_SIZE);
void AddObjectsToPool(const Host::SceneObject& original, int quantity);
/// Destroys the idle members, and the pool with them.
void ClearPool(const Host::SceneObject& original);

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
