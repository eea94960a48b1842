#pragma once

#include "host/ui/DragVelocity.h"
#include "host/ui/PointerEvents.h"
#include "host/ui/UIComponent.h"
#include "support/Event.h"

namespace Host {

enum class MovementType { Unrestricted, Elastic, Clamped };

inline std::string_view EnumNames(MovementType) {
    return "Unrestricted Elastic Clamped";
}

/// A window on larger content, which drags and the mouse wheel move. It cuts what is below it to its own rectangle and
/// takes the pointer anywhere in it. Content that is smaller than the window rests where its pivot puts it.
class ScrollRect : public UIComponent,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    /// The first child, unless it is set.
    Ref<RectTransform> content;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    /// About how many seconds the way back from beyond an end takes.
    float elasticity = 0.1f;
    bool inertia = true;
    /// The share of its speed that is left after a second.
    float decelerationRate = 0.135f;
    /// Units for each notch of the wheel.
    float scrollSensitivity = 120;
    /// Units a second: what a release hands on, and what is left of it since.
    Vector2 velocity;

    /// Raised with the normalised position in the late update of each frame in which the content has moved or a size
    /// has changed, whatever did it.
    Support::Event<Vector2> ValueChanged;

    /// (0, 0) shows the content's lower left corner and (1, 1) its upper right one.
    [[nodiscard]] Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(int axis, float position);
    void StopMovement() { velocity = {}; }
    [[nodiscard]] bool IsDragging() const { return m_dragPointer.has_value(); }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

    void Affect(CanvasState& state) const override { state.ClipTo(GetRectTransform()); }
    [[nodiscard]] bool IsRaycastTarget() const override { return true; }
    void Describe(Fields& fields) override;
    void OnLoaded() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

protected:
    /// Every move that dragging, inertia, the wheel or the spring makes goes through here.
    virtual void SetContentAnchoredPosition(Vector2 position);
    /// Moves the content without disturbing a drag or its speed.
    void ShiftContent(Vector2 shift);

private:
    [[nodiscard]] bool Moves(int axis) const { return axis == kHorizontal ? horizontal : vertical; }
    [[nodiscard]] Rect ContentBounds() const;
    [[nodiscard]] Vector2 WayBackInside(Vector2 afterMoving = {}) const;
    void FindContent();
    void Coast(float seconds);
    void ReportChanges();

    std::optional<int> m_dragPointer;
    Vector2 m_pointerAtDragStart, m_contentAtDragStart;
    /// The content's, as the pointer took it.
    DragVelocity m_dragVelocity;
    double m_releasedAt = 0;
    Rect m_lastView, m_lastContent;
};

} // namespace Host
