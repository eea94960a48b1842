#pragma once

#include "host/scene/Transform.h"

#include <array>
#include <optional>

namespace Host {

class Camera;
class FieldReader;
template <class T>
struct FieldTraits;

/// Indices into a vector, for code that treats both axes alike.
inline constexpr int kHorizontal = 0, kVertical = 1;

/// Distances from the four edges. Content writes one number, [horizontal, vertical] or [left, top, right, bottom].
struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;

    /// The edge at which layouts start: left or top.
    [[nodiscard]] float Start(int axis) const { return axis == kHorizontal ? left : top; }
    [[nodiscard]] float End(int axis) const { return axis == kHorizontal ? right : bottom; }
    [[nodiscard]] float Total(int axis) const { return Start(axis) + End(axis); }
    bool operator==(const Insets&) const = default;
};

template <>
struct FieldTraits<Insets> {
    static void Read(Insets& insets, const Json& json, FieldReader& reader);
    static Json Write(const Insets& insets);
};

/// A rectangle that hangs between two anchors, which are shares of its parent's rectangle. It is always up to date;
/// only layout groups wait for the end of the frame. docs/ui.md shows how content places one.
class RectTransform : public Transform {
public:
    enum class Edge { Left, Right, Top, Bottom };
    friend std::string_view EnumNames(Edge) { return "Left Right Top Bottom"; }

    /// Null when the transform is a plain one, or null itself.
    [[nodiscard]] static RectTransform* Of(Transform* transform) { return dynamic_cast<RectTransform*>(transform); }
    [[nodiscard]] static RectTransform* Of(const SceneObject& object);
    /// A new object with a rectangle of 100 by 100 in the middle of its parent.
    static RectTransform& CreateObject(std::string name, Transform* parent = nullptr);

    [[nodiscard]] Vector2 AnchorMin() const { return m_anchorMin; }
    void SetAnchorMin(Vector2 anchor) { SetAnchors(anchor, m_anchorMax); }
    [[nodiscard]] Vector2 AnchorMax() const { return m_anchorMax; }
    void SetAnchorMax(Vector2 anchor) { SetAnchors(m_anchorMin, anchor); }
    void SetAnchors(Vector2 min, Vector2 max);
    [[nodiscard]] Vector2 Pivot() const { return m_pivot; }
    void SetPivot(Vector2 pivot);

    /// From the anchors to the pivot.
    [[nodiscard]] Vector2 AnchoredPosition() const { return m_anchoredPosition; }
    void SetAnchoredPosition(Vector2 position);
    /// How much larger it is than the space between its anchors.
    [[nodiscard]] Vector2 SizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(Vector2 size);

    /// From the lower anchor to the lower left corner, and from the upper anchor to the upper right one.
    [[nodiscard]] Vector2 OffsetMin() const { return m_anchoredPosition - m_sizeDelta * m_pivot; }
    void SetOffsetMin(Vector2 offset) { SetOffsets(offset, OffsetMax()); }
    [[nodiscard]] Vector2 OffsetMax() const { return OffsetMin() + m_sizeDelta; }
    void SetOffsetMax(Vector2 offset) { SetOffsets(OffsetMin(), offset); }
    void SetOffsets(Vector2 min, Vector2 max);

    /// Makes it cover its parent.
    void Stretch();
    void SetSizeWithCurrentAnchors(int axis, float size);
    /// Anchors that axis to the edge.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    /// In its own space, where the pivot is the origin.
    [[nodiscard]] const Rect& GetRect() const { return m_rect; }
    [[nodiscard]] Vector2 Size() const { return m_rect.Size(); }
    /// Lower left, upper left, upper right, lower right.
    [[nodiscard]] std::array<Vector3, 4> WorldCorners() const;
    [[nodiscard]] Vector3 WorldCenter() const { return TransformPoint({m_rect.Center(), 0}); }

    // A null camera stands for an overlay canvas, whose world is the screen.

    /// Nothing when the rectangle's plane is seen from its edge or lies behind the camera.
    [[nodiscard]] std::optional<Vector3> ScreenToWorldPoint(Vector2 screen, const Camera* camera) const;
    [[nodiscard]] std::optional<Vector2> ScreenToLocalPoint(Vector2 screen, const Camera* camera) const;
    [[nodiscard]] bool ContainsScreenPoint(Vector2 screen, const Camera* camera) const;

    void Describe(Fields& fields) override;
    void ExpandContent(Json& json) override;
    void OnLoaded() override { Refit(); }
    void OnAttached() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override { Refit(); }

protected:
    void OnLocalPositionSet() override;

private:
    [[nodiscard]] Rect ParentRect() const;
    [[nodiscard]] Vector2 AnchorPoint(const Rect& parent) const;
    void Refit();
    void RefitChildren();

    Vector2 m_anchorMin{0.5f}, m_anchorMax{0.5f}, m_pivot{0.5f};
    Vector2 m_anchoredPosition;
    Vector2 m_sizeDelta{100};
    Rect m_rect{-50, -50, 100, 100};
    bool m_attached = false;
    bool m_refitting = false;
};

/// With a null camera, the world is the screen.
[[nodiscard]] Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world);

} // namespace Host
