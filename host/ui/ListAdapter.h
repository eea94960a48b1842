#pragma once

#include "host/ui/ScrollRect.h"

#include <deque>
#include <memory>
#include <vector>

namespace Host {

/// The views of one cell of a list. A subclass finds its parts in `CollectViews`.
class ViewsHolder {
public:
    virtual ~ViewsHolder() = default;

    /// Makes an active copy of the template, and collects its views.
    void Init(const SceneObject& cellTemplate, int itemIndex);

    [[nodiscard]] RectTransform& Root() const { return *m_root; }
    [[nodiscard]] int ItemIndex() const { return m_itemIndex; }

    virtual void CollectViews() {}
    /// Called each time the cell has been filled, before it is laid out and measured.
    virtual void MarkForRebuild() {}

private:
    friend class ListAdapter;

    Ref<RectTransform> m_root;
    int m_itemIndex = 0;
};

/// A scrolling list that has cells only for the items in sight, and reuses them. It is a column, or a row when
/// `horizontal` is set. Cells are stretched across it; along it each keeps the size that it has once it is filled.
class ListAdapter : public ScrollRect {
public:
    Ref<SceneObject> cellTemplate;
    Insets padding;
    float spacing = 0;

    /// Makes the content object if there is none. Whatever needs that does so itself.
    void Init();
    [[nodiscard]] bool IsInitialized() const { return m_initialized; }

    /// Sets the number of items and fills the cells anew. The scroll position stays as far as it can.
    void ResetItems(int count);
    [[nodiscard]] int ItemCount() const { return static_cast<int>(m_itemSizes.size()); }
    /// Brings an item to the start of the window, as far as the list's end allows. The index is clamped.
    void ScrollTo(int itemIndex);
    /// In the order of their items.
    [[nodiscard]] const std::deque<std::unique_ptr<ViewsHolder>>& VisibleItems() const { return m_visible; }

    void Describe(Fields& fields) override;
    void Start() override { Init(); }
    void LateUpdate() override;

protected:
    /// Returns a holder on which `Init` has been called. By default a plain one of `cellTemplate`.
    virtual std::unique_ptr<ViewsHolder> CreateViewsHolder(int itemIndex);
    /// Shows the holder's item in its cell.
    virtual void UpdateViewsHolder(ViewsHolder& holder) = 0;
    /// A filled cell turned out to have another size than its item was thought to have.
    virtual void OnItemSizeChanged(ViewsHolder&) {}

private:
    using Holder = std::unique_ptr<ViewsHolder>;

    [[nodiscard]] int Axis() const { return horizontal ? kHorizontal : kVertical; }
    [[nodiscard]] RectTransform::Edge StartEdge() const {
        return horizontal ? RectTransform::Edge::Left : RectTransform::Edge::Top;
    }
    [[nodiscard]] double Step(int itemIndex) const;
    [[nodiscard]] double ScrollOffset() const;
    void SetScrollOffset(double offset);
    void Refresh();
    void ShowItemsInSight();
    void SeekFirst(double offset);
    Holder Show(int itemIndex);
    void Recycle(Holder holder);
    void RecycleAll();
    void PlaceCells();

    bool m_initialized = false;
    std::vector<float> m_itemSizes;
    /// Of all items, each with one spacing.
    double m_totalSize = 0;
    /// The first item in sight and where it starts. Scrolling walks on from there, so the list's length costs nothing.
    int m_first = 0;
    double m_firstOffset = 0;
    std::deque<Holder> m_visible;
    std::vector<Holder> m_spare;
};

} // namespace Host
