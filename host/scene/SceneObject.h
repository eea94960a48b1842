#pragma once

#include "host/scene/Transform.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Host {

struct Scene;

/// Whether a search looks at inactive objects.
enum class Inactive { Skip, Include };

/// A layer's number from 0 to 31. "Default" is 0 and "UI" is 5; any other name gets a free number on first use.
[[nodiscard]] int LayerNamed(std::string_view name);

/// A named node of a scene with its components. The scene owns it; everyone else holds a `Ref`.
/// Searches take a class or an interface, go depth first, and skip what is doomed (unless they start inside it).
class SceneObject final : public virtual Support::Object {
public:
    /// An active, empty object: a child with no offset, or a root of the active scene.
    static SceneObject& Create(std::string name = "New Object", Transform* parent = nullptr);
    ~SceneObject() override;

    [[nodiscard]] const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    [[nodiscard]] const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    [[nodiscard]] int Layer() const { return m_layer; }
    void SetLayer(int layer);

    [[nodiscard]] bool ActiveSelf() const { return m_activeSelf; }
    [[nodiscard]] bool ActiveInHierarchy() const { return m_active; }
    void SetActive(bool active);
    /// True from the call to `Destroy` on, of this object or of an ancestor.
    [[nodiscard]] bool IsDoomed() const;

    /// Null for a part of a template.
    [[nodiscard]] Scene* GetScene() const;
    [[nodiscard]] bool IsTemplate() const { return GetScene() == nullptr; }
    /// The resource path of a template's root; empty for any other object.
    [[nodiscard]] const std::string& TemplatePath() const { return m_templatePath; }

    [[nodiscard]] Transform& GetTransform() const { return *m_transform; }
    [[nodiscard]] SceneObject* Parent() const;
    /// The transform comes first.
    [[nodiscard]] const std::vector<std::shared_ptr<Component>>& Components() const { return m_components; }
    /// This object or the first descendant of that name, inactive ones included.
    [[nodiscard]] SceneObject* FindDescendant(std::string_view name);

    /// `configure` sets it up before it awakes.
    template <class T>
    T& AddComponent(const std::function<void(T&)>& configure = {}) {
        const std::shared_ptr<T> component = Component::Create<T>();
        Attach(component);
        if (configure) {
            configure(*component);
        }
        Refresh(*component);
        return *component;
    }
    /// Adds what the type registry made.
    Component& AddComponent(const std::shared_ptr<Component>& component);

    template <class T>
    T& GetOrAddComponent() {
        T* component = GetComponent<T>();
        return component != nullptr ? *component : AddComponent<T>();
    }

    template <class T>
    [[nodiscard]] T* GetComponent() const {
        return static_cast<T*>(Search(Reach::Self, Inactive::Include, &Cast<T>, nullptr));
    }
    /// Throws when there is none.
    template <class T>
    [[nodiscard]] T& RequireComponent() const {
        T* component = GetComponent<T>();
        if (component == nullptr) {
            ThrowMissingComponent(typeid(T));
        }
        return *component;
    }
    /// The object itself is always searched, active or not.
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(Inactive inactive = Inactive::Skip) const {
        return static_cast<T*>(Search(Reach::Children, inactive, &Cast<T>, nullptr));
    }
    template <class T>
    [[nodiscard]] T* GetComponentInParent(Inactive inactive = Inactive::Skip) const {
        return static_cast<T*>(Search(Reach::Parents, inactive, &Cast<T>, nullptr));
    }
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        return Collect<T>(Reach::Self, Inactive::Include);
    }
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(Inactive inactive = Inactive::Skip) const {
        return Collect<T>(Reach::Children, inactive);
    }
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInParent(Inactive inactive = Inactive::Skip) const {
        return Collect<T>(Reach::Parents, inactive);
    }
    /// Whether `test` holds for any component that `GetComponentsInChildren` would list. It asks them in that order and
    /// stops at the first yes, without making the list. `test` must leave the components and children as they are.
    template <class T, class Test>
    [[nodiscard]] bool AnyComponentInChildren(const Test& test, Inactive inactive = Inactive::Skip) const {
        const Visitor visitor{.state = &test, .visit = [](const void* state, void* component) {
                                  return static_cast<bool>(
                                      (*static_cast<const Test*>(state))(static_cast<T*>(component)));
                              }};
        return Search(Reach::Children, inactive, &Cast<T>, &visitor) != nullptr;
    }
    /// Calls `act` on each component that `GetComponentsInChildren` would list, in that order, without making the
    /// list. `act` must leave the components and children as they are.
    template <class T, class Act>
    void ForEachComponentInChildren(const Act& act, Inactive inactive = Inactive::Skip) const {
        const Visitor visitor{.state = &act, .visit = [](const void* state, void* component) {
                                  (*static_cast<const Act*>(state))(static_cast<T*>(component));
                                  return false;
                              }};
        Search(Reach::Children, inactive, &Cast<T>, &visitor);
    }

private:
    friend class Component;
    friend class ObjectBuilder;
    friend class Transform;
    friend class World;

    enum class Reach { Self, Children, Parents };
    using Caster = void* (*)(Component&);

    template <class T>
    static void* Cast(Component& component) {
        return const_cast<std::remove_const_t<T>*>(dynamic_cast<T*>(&component));
    }

    /// Hears each match of a search, in order; true ends the search at that match.
    struct Visitor {
        const void* state;
        bool (*visit)(const void* state, void* match);
    };

    template <class T>
    std::vector<T*> Collect(Reach reach, Inactive inactive) const {
        // A search calls nothing that searches, so one list serves every search of a thread.
        thread_local std::vector<void*> found;
        found.clear();
        const Visitor collect{.state = nullptr, .visit = [](const void*, void* match) {
                                  found.push_back(match);
                                  return false;
                              }};
        Search(reach, inactive, &Cast<T>, &collect);
        std::vector<T*> components;
        components.reserve(found.size());
        for (void* component : found) {
            components.push_back(static_cast<T*>(component));
        }
        return components;
    }

    /// Returns the first match, or with a visitor the match at which it stopped.
    void* Search(Reach reach, Inactive inactive, Caster cast, const Visitor* visitor) const;
    [[noreturn]] void ThrowMissingComponent(const std::type_info& type) const;

    static std::shared_ptr<SceneObject> MakeLoose(std::string name);
    void Attach(const std::shared_ptr<Component>& component);
    void ReplaceTransform(const std::shared_ptr<Transform>& transform);
    /// `self` is the object's owning pointer, when the caller has it.
    void Link(Transform* parent, Scene* scene, std::shared_ptr<SceneObject> self = nullptr);
    /// Hands back the owning pointer that the parent or the scene held, which may have been the last.
    std::shared_ptr<SceneObject> Unlink();
    void UpdateActive();
    void SetActiveFlags(bool parentActive);
    /// Visits the children, which the visits may change. Defined where it is used.
    template <class Visit>
    void VisitChildren(const Visit& visit);
    void RefreshTree();
    void Refresh(Component& component);
    static void Call(Component& component, void (Component::*callback)());
    void NotifyParentChanged();
    void NotifyChildrenChanged();
    static bool HearsChildrenChanged(const Component& component);
    /// Tells the components whose kind hears the notice.
    void Notify(void (Component::*callback)(), bool Component::Kind::* hears);
    void MarkDying();
    void DestroyComponents();
    void Release();
    static void Finish(Component& component);
    void Detach(Component& component);

    std::string m_name, m_tag, m_templatePath;
    std::vector<std::shared_ptr<Component>> m_components;
    Transform* m_transform = nullptr;
    /// While the object lies under a parent it holds its own owning pointer, so that the parent needs no list of
    /// owners beside its transform's children; the parent's end ends it.
    std::shared_ptr<SceneObject> m_self;
    /// The children from `Release` on, which go with it.
    std::vector<std::shared_ptr<SceneObject>> m_releasedChildren;
    /// Set for a scene's roots only.
    Scene* m_scene = nullptr;
    /// How many of the components hear of changes among the children. Few objects have any, and a change of parent
    /// tells two of them.
    int m_childrenListeners = 0;
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_active = false;
    bool m_doomed = false;
    bool m_dying = false;
};

/// Clones a template or any other object with its subtree, and awakes the clone. References inside the subtree point at
/// the clones. The name is the original's with "(Clone)".
SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr, Keep keep = Keep::Local);
/// The same at a world placement.
SceneObject& Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                         Transform* parent = nullptr);

/// Clones the component's object and returns the component's twin.
Component& InstantiateComponent(const Component& original, Transform* parent, Keep keep);
template <std::derived_from<Component> T>
T& Instantiate(const T& original, Transform* parent = nullptr, Keep keep = Keep::Local) {
    return static_cast<T&>(InstantiateComponent(original, parent, keep));
}

/// Destroys at the end of this frame, or of the frame in which the scaled delay has passed. Null is ignored.
void Destroy(SceneObject* object, float delay = 0);
void Destroy(Component* component, float delay = 0);
/// Destroys now. The memory stays until the end of the frame.
void DestroyImmediate(SceneObject* object);
void DestroyImmediate(Component* component);
/// Makes the object's root survive scene loads.
void KeepAcrossScenes(SceneObject& object);

} // namespace Host
