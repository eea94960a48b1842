#pragma once

#include "host/render/Text.h"
#include "host/ui/UIComponent.h"

#include <vector>

namespace Host {

/// The room that something asks for along one axis. A negative value has no opinion.
struct LayoutSizes {
    float min = -1;
    float preferred = -1;
    /// Its share of the room that is left over.
    float flexible = -1;
};

/// A component with a say in its rectangle's size.
class LayoutParticipant : public UIComponent {
public:
    /// Widths are settled before heights are asked for.
    [[nodiscard]] virtual LayoutSizes GetLayoutSizes(int /*axis*/) const { return {}; }
    /// Sizes its own rectangle, or places its children.
    virtual void ApplyLayout(int /*axis*/) {}

    void OnEnable() override { SetLayoutDirty(); }
    void OnDisable() override { SetLayoutDirty(); }

protected:
    void SetLayoutDirty();

    template <class T>
    void SetLayoutProperty(T& property, const T& value) {
        if (property != value) {
            property = value;
            SetLayoutDirty();
        }
    }
};

/// What the rectangle's components ask for together; never negative. A `LayoutElement` overrules the others.
[[nodiscard]] LayoutSizes GetLayoutSizes(const RectTransform& rect, int axis);
/// Has the layouts that this rectangle is part of done again before the frame is drawn.
void MarkLayoutForRebuild(RectTransform& rect);
/// Lays out this rectangle and everything below it now.
void ForceRebuildLayout(RectTransform& rect);
void RebuildPendingLayouts();
/// How many layouts have been done so far.
[[nodiscard]] int LayoutRebuildCount();

/// States an object's sizes for the layout around it, or takes it out of that layout.
class LayoutElement : public LayoutParticipant {
public:
    [[nodiscard]] bool IgnoreLayout() const { return m_ignoreLayout; }
    void SetIgnoreLayout(bool ignore) { SetLayoutProperty(m_ignoreLayout, ignore); }
    void SetMinSize(int axis, float size) { SetLayoutProperty(m_sizes[axis].min, size); }
    void SetPreferredSize(int axis, float size) { SetLayoutProperty(m_sizes[axis].preferred, size); }
    void SetFlexibleSize(int axis, float share) { SetLayoutProperty(m_sizes[axis].flexible, share); }

    [[nodiscard]] LayoutSizes GetLayoutSizes(int axis) const override { return m_sizes[axis]; }
    void Describe(Fields& fields) override;

private:
    std::array<LayoutSizes, 2> m_sizes;
    bool m_ignoreLayout = false;
};

enum class FitMode { Unconstrained, Min, Preferred };

inline std::string_view EnumNames(FitMode) {
    return "Unconstrained Min Preferred";
}

/// Sizes its rectangle to the text, picture or group on it.
class ContentSizeFitter : public LayoutParticipant {
public:
    void SetFit(int axis, FitMode mode) { SetLayoutProperty(m_fit[axis], mode); }

    void ApplyLayout(int axis) override;
    void Describe(Fields& fields) override;

private:
    std::array<FitMode, 2> m_fit{};
};

/// Places its active children.
class LayoutGroup : public LayoutParticipant {
public:
    [[nodiscard]] const Insets& Padding() const { return m_padding; }
    void SetPadding(const Insets& padding) { SetLayoutProperty(m_padding, padding); }
    [[nodiscard]] TextAlignment ChildAlignment() const { return m_childAlignment; }
    void SetChildAlignment(TextAlignment alignment) { SetLayoutProperty(m_childAlignment, alignment); }

    void Describe(Fields& fields) override;
    void OnChildrenChanged() override { SetLayoutDirty(); }

protected:
    [[nodiscard]] std::vector<RectTransform*> LayoutChildren() const;

    /// A reversed group measures from the right and the bottom, and mirrors its alignment between left and right.
    [[nodiscard]] virtual bool IsReversed() const { return false; }
    /// 0 at the edge where the group starts, 1 at the other.
    [[nodiscard]] float GetAlignmentOnAxis(int axis) const;
    [[nodiscard]] float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    [[nodiscard]] float StartPadding(int axis) const;
    void SetChildAlongAxis(RectTransform& child, int axis, float position, float size) const;

private:
    Insets m_padding;
    TextAlignment m_childAlignment = TextAlignment::MiddleCenter;
};

/// A row or a column.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    [[nodiscard]] float Spacing() const { return m_spacing; }
    void SetSpacing(float spacing) { SetLayoutProperty(m_spacing, spacing); }
    /// Whether the group sizes its children, or only moves them.
    [[nodiscard]] bool ChildControl(int axis) const { return m_childControl[axis]; }
    void SetChildControl(int axis, bool control) { SetLayoutProperty(m_childControl[axis], control); }
    /// Whether every child takes a share of the room that is left over.
    [[nodiscard]] bool ChildForceExpand(int axis) const { return m_childForceExpand[axis]; }
    void SetChildForceExpand(int axis, bool expand) { SetLayoutProperty(m_childForceExpand[axis], expand); }

    [[nodiscard]] LayoutSizes GetLayoutSizes(int axis) const override { return CalcAlongAxis(axis); }
    /// A row of buttons also gives the texts of its buttons one size: that of the one that shrank most.
    void ApplyLayout(int axis) override;
    void Describe(Fields& fields) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(int ownAxis) : m_ownAxis(ownAxis) {}

    // For a subclass's constructor.
    std::array<bool, 2> m_childControl{};
    std::array<bool, 2> m_childForceExpand{};

private:
    [[nodiscard]] LayoutSizes GetChildSizes(const RectTransform& child, int axis) const;
    [[nodiscard]] LayoutSizes CalcAlongAxis(int axis) const;
    void SetChildrenAlongAxis(int axis) const;
    void SetChildrenAcross(int axis) const;
    void PlaceChild(RectTransform& child, int axis, float position, float room) const;
    void ShareButtonTextSizes() const;

    int m_ownAxis;
    float m_spacing = 0;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(kHorizontal) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(kVertical) {}
};

/// Cells of one size, row by row. Each row is aligned by itself.
class GridLayoutGroup : public LayoutGroup {
public:
    [[nodiscard]] Vector2 CellSize() const { return m_cellSize; }
    void SetCellSize(Vector2 size) { SetLayoutProperty(m_cellSize, size); }
    [[nodiscard]] Vector2 Spacing() const { return m_spacing; }
    void SetSpacing(Vector2 spacing) { SetLayoutProperty(m_spacing, spacing); }
    /// With neither count above 0, a row has as many cells as fit.
    void SetColumns(int count) { SetLayoutProperty(m_columns, count); }
    void SetRows(int count) { SetLayoutProperty(m_rows, count); }

    [[nodiscard]] LayoutSizes GetLayoutSizes(int axis) const override;
    void ApplyLayout(int axis) override;
    void Describe(Fields& fields) override;

private:
    [[nodiscard]] Vector2Int CountCells(int children) const;
    [[nodiscard]] float Extent(int axis, int cells) const;

    Vector2 m_cellSize{100};
    Vector2 m_spacing;
    int m_columns = 0;
    int m_rows = 0;
};

} // namespace Host
