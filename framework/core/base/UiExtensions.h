#pragma once

#include "host/Math.h"

namespace Host {
class Camera;
class Canvas;
class RectTransform;
class SceneObject;
} // namespace Host

// Short forms over canvases, rectangles and what pointers can hit.
namespace Orvane::Base {

/// Null for an overlay. The main camera, unless the canvas is in camera mode and has its own.
[[nodiscard]] Host::Camera* GetCamera(const Host::Canvas& canvas);

void SetPivotAndAnchors(Host::RectTransform& rectangle, Host::Vector2 point);
/// Meant for a rectangle that is not turned.
[[nodiscard]] Host::Vector3 GetWorldCenterPoint(const Host::RectTransform& rectangle);
/// Whether any corner is seen outside the bounds, which are in screen pixels.
[[nodiscard]] bool IsOutOfBounds(const Host::RectTransform& rectangle, const Host::Camera* camera,
                                 const Host::Rect& bounds);

/// Switches the box colliders of the object and of all its descendants.
void SetRecursiveColliderActive(Host::SceneObject& object, bool active);

} // namespace Orvane::Base
