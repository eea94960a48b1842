#pragma once

#include "host/assets/Resources.h"

#include <string>

/// The folders of the content.
namespace M3Core::Paths {

inline constexpr char DirectorySeparatorChar = '/';
inline constexpr char KSkins[] = "Skins/";
inline constexpr char KTemplates[] = "Templates/";
inline constexpr char KTemplatesFxs[] = "Templates/Fxs/";
inline constexpr char KTextures[] = "Textures/";
inline constexpr char KTexturesGui[] = "Textures/Gui/";
inline constexpr char KTexturesGuiThumbs[] = "Textures/Gui/Thumbnails/";
inline constexpr char KTexturesGuiButtons[] = "Textures/Gui/Buttons/";
inline constexpr char KTexturesGuiShop[] = "Textures/Gui/Shop/";

[[nodiscard]] inline std::string Combine(const std::string& first, const std::string& second) {
    const bool joined = first.empty() || second.empty() || first.ends_with(DirectorySeparatorChar);
    return joined ? first + second : first + DirectorySeparatorChar + second;
}

} // namespace M3Core::Paths

namespace AssetsManager {

/// What the content holds at that path, if it is a T: an asset, or a template's root object. Null otherwise.
template <class T>
[[nodiscard]] auto LoadResourceAtPath(const std::string& path) {
    if constexpr (std::is_same_v<T, Host::SceneObject>) {
        return Host::GetResources().LoadTemplate(path);
    } else {
        return Host::GetResources().Load<T>(path);
    }
}

/// An effect's template, or null.
[[nodiscard]] inline Host::SceneObject* GetFx(const std::string& fxName) {
    return LoadResourceAtPath<Host::SceneObject>(M3Core::Paths::Combine(M3Core::Paths::KTemplatesFxs, fxName));
}

} // namespace AssetsManager
