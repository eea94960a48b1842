#pragma once

#include <functional>
#include <string>

namespace Host {

class SceneObject;

/// The setter for a clip's "property" or "Child/Path:property". It does nothing once its object is gone.
/// Throws `ContentError` when there is no such child or property.
[[nodiscard]] std::function<void(float)> BindAnimatedProperty(SceneObject& root, const std::string& key);

} // namespace Host
