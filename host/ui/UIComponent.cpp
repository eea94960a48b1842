/*
 * Works out what the elements around an object do to it, and makes sure that a UI component sits
 * on a rectangle. The state is narrowed step by step: clips intersect, alphas multiply, and
 * raycasts stay off once a group has turned them off.
 */
#include "host/ui/UIComponent.h"

#include "host/assets/Fields.h"
#include "host/ui/Canvas.h"

namespace Host {

void CanvasState::ClipTo(const RectTransform& rect, const Insets& padding) {
    const Matrix4 matrix = worldToScreen * rect.LocalToWorld();
    const auto project = [&](Vector2 local) {
        const Vector4 point = matrix * Vector4(local, 0, 1);
        return Vector2(point) / point.w;
    };
    const Vector2 a = project(rect.GetRect().Min() + Vector2(padding.left, padding.bottom));
    const Vector2 b = project(rect.GetRect().Max() - Vector2(padding.right, padding.top));
    // A mirrored matrix swaps the corners, so they are sorted first.
    const Rect area = Rect::FromCorners(glm::min(a, b), glm::max(a, b));
    clip = clip ? clip->Intersection(area) : area;
}

RectTransform& EnsureRectTransform(SceneObject& object) {
    RectTransform* rect = RectTransform::Of(object);
    if (rect == nullptr) {
        // Read before the rectangle replaces the plain transform, and set after Stretch so that
        // the offset is not lost.
        const Vector2 offset = object.GetTransform().LocalPosition();
        rect = &object.AddComponent<RectTransform>();
        rect->Stretch();
        rect->SetAnchoredPosition(offset);
    }
    return *rect;
}

Canvas* UIComponent::GetCanvas() const {
    return Owner().GetComponentInParent<Canvas>(Inactive::Include);
}

void UIComponent::OnAttached() {
    EnsureRectTransform(Owner());
}

void CanvasGroup::Affect(CanvasState& state) const {
    state.tint.a *= Clamp01(alpha);
    state.blocksRaycasts &= blocksRaycasts;
}

void CanvasGroup::Describe(Fields& fields) {
    fields("alpha", alpha);
    fields("interactable", interactable);
    fields("blocksRaycasts", blocksRaycasts);
}

void Mask::Describe(Fields& fields) {
    fields("padding", padding);
}

} // namespace Host
