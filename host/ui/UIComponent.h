#pragma once

#include "host/ui/RectTransform.h"

#include <optional>

namespace Host {

class Canvas;

/// What an element inherits from the elements around it while its canvas is drawn or searched for hits.
struct CanvasState {
    Matrix4 worldToScreen;
    Color tint;
    /// In screen pixels.
    std::optional<Rect> clip;
    bool blocksRaycasts = true;
    /// False during a search for hits, which looks must not influence.
    bool drawing = true;

    void ClipTo(const RectTransform& rect, const Insets& padding = {});
};

/// The base of everything that lives on a rectangle. An object without one gets one that covers its parent.
/// A subclass that overrides a life-cycle step calls its base's too.
class UIComponent : public Component {
public:
    [[nodiscard]] RectTransform& GetRectTransform() const { return static_cast<RectTransform&>(GetTransform()); }
    /// The nearest canvas at or above it; null when there is none.
    [[nodiscard]] Canvas* GetCanvas() const;

    /// Changes how the object and everything below it is shown and hit.
    virtual void Affect(CanvasState&) const {}
    /// Whether a pointer inside the rectangle hits this object.
    [[nodiscard]] virtual bool IsRaycastTarget() const { return false; }

    void OnAttached() override;
};

/// The object's rectangle. One that covers its parent replaces a plain transform.
RectTransform& EnsureRectTransform(SceneObject& object);

/// Fades a subtree, or takes it out of input.
class CanvasGroup : public UIComponent {
public:
    float alpha = 1;
    /// Off greys out the controls below it.
    bool interactable = true;
    /// Off lets the pointer pass through.
    bool blocksRaycasts = true;

    void Affect(CanvasState& state) const override;
    void Describe(Fields& fields) override;
};

/// Cuts its object and everything below it to its rectangle, for the eye and for the pointer.
class Mask : public UIComponent {
public:
    Insets padding;

    void Affect(CanvasState& state) const override { state.ClipTo(GetRectTransform(), padding); }
    void Describe(Fields& fields) override;
};

} // namespace Host
