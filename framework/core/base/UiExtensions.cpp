/*
 * Picks a canvas's camera, places and measures rectangles by their corners, and switches colliders
 * across a hierarchy.
 */
#include "framework/core/base/UiExtensions.h"

#include "host/ui/Canvas.h"

#include <algorithm>

namespace Orvane::Base {

Host::Camera* GetCamera(const Host::Canvas& canvas) {
    if (canvas.GetRenderMode() == Host::RenderMode::Overlay) {
        return nullptr;
    }
    // A canvas in any other mode gets the main camera even if it has one of its own.
    const bool hasOwn = canvas.GetRenderMode() == Host::RenderMode::Camera && canvas.WorldCamera() != nullptr;
    return hasOwn ? canvas.WorldCamera() : Host::Camera::Main();
}

void SetPivotAndAnchors(Host::RectTransform& rectangle, Host::Vector2 point) {
    rectangle.SetPivot(point);
    rectangle.SetAnchors(point, point);
}

Host::Vector3 GetWorldCenterPoint(const Host::RectTransform& rectangle) {
    const auto [bottomLeft, topLeft, topRight, bottomRight] = rectangle.WorldCorners();
    // Opposite edges are averaged: x from 2 to 6 and y from 1 to 3 give (4, 2). Depth comes from
    // one corner alone.
    return {(bottomLeft.x + bottomRight.x) / 2, (bottomLeft.y + topLeft.y) / 2, bottomLeft.z};
}

bool IsOutOfBounds(const Host::RectTransform& rectangle, const Host::Camera* camera, const Host::Rect& bounds) {
    // One corner outside is enough, so a rectangle larger than the bounds counts as out even while
    // it covers them.
    return std::ranges::any_of(rectangle.WorldCorners(), [&](Host::Vector3 corner) {
        return !bounds.Contains(Host::WorldToScreenPoint(camera, corner));
    });
}

void SetRecursiveColliderActive(Host::SceneObject& object, bool active) {
    for (Host::BoxCollider* collider : object.GetComponentsInChildren<Host::BoxCollider>(Host::Inactive::Include)) {
        collider->SetEnabled(active);
    }
}

} // namespace Orvane::Base
