/*
 * Helpers that work on scene objects and on the asset paths used to load them. They share no
 * state, and the material passed in is changed as the walk goes on.
 */
#include "game/widgets/SceneObjectUtils.h"

#include "host/render/Material.h"
#include "host/render/Shapes.h"
#include "host/scene/Transform.h"

namespace M3Core::SceneObjectUtils {

void ChangeMaterialRecursively(Host::SceneObject& object, const std::shared_ptr<Host::Material>& material) {
    // A renderer without a material is passed over, but its children are still visited.
    if (auto* renderer = object.GetComponent<Host::MeshRenderer>(); renderer != nullptr && renderer->material) {
        // The texture is read before the swap, since the renderer's old material is out of reach
        // afterwards.
        material->SetTexture(Host::Material::kMainTexture,
                             renderer->material->GetTexture(Host::Material::kMainTexture));
        renderer->material = material;
    }
    for (Host::Transform* child : object.GetTransform().Children()) {
        ChangeMaterialRecursively(child->Owner(), material);
    }
}

std::string StripResourcesPath(std::string_view assetPath) {
    constexpr std::string_view kFolder = "Resources/";
    if (const auto at = assetPath.rfind(kFolder); at != std::string_view::npos) {
        assetPath.remove_prefix(at + kFolder.size());
    }
    const auto slash = assetPath.rfind('/');
    const auto dot = assetPath.rfind('.');
    // A dot counts as an extension only after the last slash, so "Icons.v2/Gift" stays whole.
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
        assetPath = assetPath.substr(0, dot);
    }
    return std::string(assetPath);
}

} // namespace M3Core::SceneObjectUtils
