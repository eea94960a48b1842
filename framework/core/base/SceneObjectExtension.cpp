/*
 * Carries out searches and changes on scene objects and their subtrees. Several of them first
 * collect the subtree into a list with `SelfAndDescendants` and then work through that list, so a
 * change to an object does not disturb the walk. The functions that clone or attach return the
 * object concerned, so that calls can be nested.
 */
#include "framework/core/base/SceneObjectExtension.h"

#include "host/platform/Platform.h"

namespace Orvane::Base {

using Host::SceneObject;

namespace {

// A parent comes before its children: a root with children A and C, where A has a child B, gives
// root, A, B, C.
void Collect(SceneObject& object, std::vector<SceneObject*>& objects) {
    objects.push_back(&object);
    for (const Host::Transform* child : object.GetTransform().Children()) {
        Collect(child->Owner(), objects);
    }
}

bool IsEditor() {
    return Host::GetPlatform().kind == Host::PlatformKind::Editor;
}

} // namespace

std::vector<SceneObject*> SelfAndDescendants(SceneObject& object) {
    std::vector<SceneObject*> objects;
    Collect(object, objects);
    return objects;
}

void SetRecursiveActive(SceneObject& object, bool active) {
    // Sets the own flag of each object, so a child that was switched off by itself does not stay
    // off when the subtree is activated.
    for (SceneObject* each : SelfAndDescendants(object)) {
        each->SetActive(active);
    }
}

void SetLayerRecursively(SceneObject& object, int layer) {
    for (SceneObject* each : SelfAndDescendants(object)) {
        each->SetLayer(layer);
    }
}

SceneObject* GetChildRecursive(SceneObject& object, std::string_view name) {
    return object.FindDescendant(name);
}

void GetChildrenRecursive(SceneObject& object, std::string_view name, std::vector<SceneObject*>& found) {
    std::ranges::copy_if(SelfAndDescendants(object), std::back_inserter(found),
                         [&](const SceneObject* each) { return each->Name() == name; });
}

void GetChildrenWithTagRecursive(SceneObject& object, std::string_view tag, std::vector<SceneObject*>& found) {
    std::ranges::copy_if(SelfAndDescendants(object), std::back_inserter(found),
                         [&](const SceneObject* each) { return each->Tag() == tag; });
}

std::string GetFullPath(const SceneObject& object) {
    // The recursion ends at the object without a parent, which gives "/Root". Each level below
    // adds its part, as in "/Root/Parent".
    return (object.Parent() != nullptr ? GetFullPath(*object.Parent()) : "") + "/" + object.Name();
}

void RemoveChildren(SceneObject& object, Host::Inactive inactive) {
    // Loops over a copy, so that the child list may change meanwhile. Only direct children are
    // visited, as their own descendants go with them.
    for (const Host::Transform* child : std::vector(object.GetTransform().Children())) {
        // Looks at the child's own flag, so an active child is removed even when its parent is
        // inactive.
        if (inactive == Host::Inactive::Include || child->Owner().ActiveSelf()) {
            Host::Destroy(&child->Owner());
        }
    }
}

void DestroyAnyway(SceneObject& object) {
    if (IsEditor()) {
        // The object is gone when this returns, so the caller must not use its reference
        // afterwards.
        Host::DestroyImmediate(&object);
    } else {
        Host::Destroy(&object);
    }
}

SceneObject& InstantiateWithName(const SceneObject& original, std::string name) {
    SceneObject& clone = Host::Instantiate(original);
    clone.SetName(std::move(name));
    return clone;
}

SceneObject& InstantiateWithName(const SceneObject& original, std::string name, Host::Vector3 position,
                                 Host::Quaternion rotation) {
    SceneObject& clone = Host::Instantiate(original, position, rotation);
    clone.SetName(std::move(name));
    return clone;
}

SceneObject& Copy(const SceneObject& original) {
    return InstantiateWithName(original, original.Name());
}

SceneObject& AddAsChild(SceneObject& parent, SceneObject& child) {
    child.GetTransform().SetParent(&parent.GetTransform(), Host::Keep::World);
    return child;
}

SceneObject& AddAsChildRelative(SceneObject& parent, SceneObject& child) {
    Host::Transform& transform = child.GetTransform();
    // The world values are read before the parent changes. A child at (1, 0, 0) put under an
    // unrotated, unscaled parent at (5, 0, 0) ends up at (6, 0, 0) in the world.
    const Host::Vector3 position = transform.Position();
    const Host::Quaternion rotation = transform.Rotation();
    AddAsChild(parent, child);
    transform.SetLocalPosition(position);
    transform.SetLocalRotation(rotation);
    return child;
}

SceneObject& FindOrCreateChildSceneObject(SceneObject& object, const std::string& name) {
    SceneObject* found = GetChildRecursive(object, name);
    // The search covers the whole subtree, so the result may sit deeper than a direct child. A new
    // object keeps the world place it was created with.
    return found != nullptr ? *found : AddAsChild(object, SceneObject::Create(name));
}

void DestroyAfterThisSeconds(Host::Ref<SceneObject> object, float seconds) {
    Host::Destroy(object.Get(), seconds);
}

void NukeItFromOrbit(SceneObject& object) {
    // Checked before anything is destroyed, so a call outside the editor leaves the object
    // untouched.
    if (!IsEditor()) {
        throw Support::InvalidOperationException(
            "This method calls SceneObject.DestroyInmediate, which should only be used in Editor scripts.");
    }
    Host::DestroyImmediate(&object);
}

} // namespace Orvane::Base
