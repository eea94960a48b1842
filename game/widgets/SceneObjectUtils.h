#pragma once

#include "game/core/scenes/ScreenStacks.h"
#include "host/assets/Resources.h"
#include "host/scene/SceneObject.h"

#include <memory>
#include <string>

namespace Host {
class Material;
}

namespace M3Core::SceneObjectUtils {

/// A new instance of the template at the path, named `name`, or after the template when that is empty. T is
/// `Host::SceneObject` or a component on the template's root. Throws `InvalidOperationException` when there is no such
/// template.
template <class T = Host::SceneObject>
T& SpawnTemplateResource(const std::string& path, const std::string& name = {}) {
    const Host::SceneObject* original = Host::GetResources().LoadTemplate(path);
    if (original == nullptr || (!std::is_same_v<T, Host::SceneObject> && original->GetComponent<T>() == nullptr)) {
        throw Support::InvalidOperationException("Error loading " + path + " resource");
    }
    Host::SceneObject& instance = Host::Instantiate(*original);
    instance.SetName(name.empty() ? original->Name() : name);
    if constexpr (std::is_same_v<T, Host::SceneObject>) {
        return instance;
    } else {
        return *instance.GetComponent<T>();
    }
}

/// Gives every mesh renderer under the object, depth first, the one material, which takes on each renderer's main
/// texture in turn and so ends with the last one's.
void ChangeMaterialRecursively(Host::SceneObject& object, const std::shared_ptr<Host::Material>& material);

/// "Assets/Art/Resources/Icons/Gift.png" is "Icons/Gift".
[[nodiscard]] std::string StripResourcesPath(std::string_view assetPath);

} // namespace M3Core::SceneObjectUtils
