#pragma once

#include "host/scene/World.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Searches and changes over a scene object and its subtree. `T` is a component's class or one of its interfaces.
// Unless a function says otherwise it goes depth first, starts with the object itself and includes inactive objects.
namespace Orvane::Base {

[[nodiscard]] std::vector<Host::SceneObject*> SelfAndDescendants(Host::SceneObject& object);

void SetRecursiveActive(Host::SceneObject& object, bool active);
void SetLayerRecursively(Host::SceneObject& object, int layer);

[[nodiscard]] Host::SceneObject* GetChildRecursive(Host::SceneObject& object, std::string_view name);
/// These two append to the list.
void GetChildrenRecursive(Host::SceneObject& object, std::string_view name, std::vector<Host::SceneObject*>& found);
void GetChildrenWithTagRecursive(Host::SceneObject& object, std::string_view tag,
                                 std::vector<Host::SceneObject*>& found);
/// Such as "/Root/Parent/Object".
[[nodiscard]] std::string GetFullPath(const Host::SceneObject& object);

/// Destroys the descendants at the end of the frame.
void RemoveChildren(Host::SceneObject& object, Host::Inactive inactive = Host::Inactive::Skip);
/// At the end of the frame, or at once in the editor.
void DestroyAnyway(Host::SceneObject& object);

/// `configure` is called whether or not the component is new.
template <class T>
T& AddComponentIfNotFound(Host::SceneObject& object, const std::function<void(T&)>& configure = {}) {
    T& component = object.GetOrAddComponent<T>();
    if (configure) {
        configure(component);
    }
    return component;
}

/// The `T` of the child with that name or relative path.
template <class T>
[[nodiscard]] T* GetChildComponent(const Host::SceneObject& object, std::string_view path) {
    const Host::Transform* child = object.GetTransform().Find(path);
    return child != nullptr ? child->Owner().GetComponent<T>() : nullptr;
}

template <class T>
[[nodiscard]] T* GetObjectOfTypeRecursiveDown(const Host::SceneObject& object) {
    return object.GetComponentInChildren<T>(Host::Inactive::Include);
}

template <class T>
[[nodiscard]] T* GetObjectOfTypeRecursiveUp(const Host::SceneObject& object) {
    return object.GetComponentInParent<T>(Host::Inactive::Include);
}

/// Appends the first `T` of each object.
template <class T>
void GetObjectsOfTypeRecursiveDown(Host::SceneObject& object, std::vector<T*>& found) {
    for (const Host::SceneObject* each : SelfAndDescendants(object)) {
        if (T* component = each->GetComponent<T>()) {
            found.push_back(component);
        }
    }
}

/// Appends the first `T` of the object and of each ancestor, the nearest first.
template <class T>
void GetObjectsOfTypeRecursiveUp(const Host::SceneObject& object, std::vector<T*>& found) {
    for (const Host::SceneObject* each = &object; each != nullptr; each = each->Parent()) {
        if (T* component = each->GetComponent<T>()) {
            found.push_back(component);
        }
    }
}

/// The object itself or its nearest ancestor with a `T`.
template <class T>
[[nodiscard]] Host::SceneObject* GetParentWithComponent(Host::SceneObject& object) {
    Host::SceneObject* each = &object;
    while (each != nullptr && each->GetComponent<T>() == nullptr) {
        each = each->Parent();
    }
    return each;
}

namespace Detail {

template <class T>
std::vector<T*> FirstBesideEach(const std::vector<Host::Component*>& components) {
    std::vector<T*> found;
    for (const Host::Component* component : components) {
        T* sibling = component->Owner().GetComponent<T>();
        if (sibling != nullptr && component != &component->GetTransform()) {
            found.push_back(sibling);
        }
    }
    return found;
}

} // namespace Detail

/// The first `T` of every active object, once for each component that the object has beside its transform.
template <class T>
[[nodiscard]] std::vector<T*> FindObjectsOfInterface() {
    return Detail::FirstBesideEach<T>(Host::GetWorld().FindAll<Host::Component>());
}

/// The same within one subtree.
template <class T>
[[nodiscard]] std::vector<T*> GetInterfaceComponentsInChildren(const Host::SceneObject& object) {
    return Detail::FirstBesideEach<T>(object.GetComponentsInChildren<Host::Component>());
}

Host::SceneObject& InstantiateWithName(const Host::SceneObject& original, std::string name);
Host::SceneObject& InstantiateWithName(const Host::SceneObject& original, std::string name, Host::Vector3 position,
                                       Host::Quaternion rotation);
/// A clone with the original's name.
Host::SceneObject& Copy(const Host::SceneObject& original);

/// The child keeps its place in the world.
Host::SceneObject& AddAsChild(Host::SceneObject& parent, Host::SceneObject& child);
/// The child's world position and rotation become its local ones.
Host::SceneObject& AddAsChildRelative(Host::SceneObject& parent, Host::SceneObject& child);
Host::SceneObject& FindOrCreateChildSceneObject(Host::SceneObject& object, const std::string& name);

/// Ignores an object that is gone.
void DestroyAfterThisSeconds(Host::Ref<Host::SceneObject> object, float seconds);
/// Destroys at once. Throws outside the editor.
void NukeItFromOrbit(Host::SceneObject& object);

} // namespace Orvane::Base
