#pragma once

#include "framework/core/base/IEnumerableExtensions.h"
#include "framework/ui/lists/UIScrollRectCell.h"
#include "framework/ui/lists/UIScrollRectExtensionInspector.h"
#include "host/animation/Tween.h"

#include <functional>
#include <map>
#include <optional>

namespace Orvane::GUIControl {

/// A list that has cells only for the items in and near its view; the layout group's start padding stands in for those
/// before. This is all of it that does not depend on the classes of items and cells: derive from
/// `UIScrollRectExtension`. With a grid, or no group, it has no axis: every item has a cell, and it does not scroll.
class RecyclingList : public UIScrollRectExtensionInspector,
                      public Host::IBeginDragHandler,
                      public Host::IDragHandler,
                      public Host::IEndDragHandler,
                      public virtual Support::IDisposable {
public:
    /// With an item's index, and whether its cell was shown or hidden.
    Support::Event<int, bool> CellVisibilityChange;

    [[nodiscard]] bool Initialized() const { return m_initialized; }
    /// Has the source load its items, and then shows them. It is an error if there are none.
    void LoadData();
    void RemoveData(int index);
    void Dispose() override;

    [[nodiscard]] virtual int ItemCount() const = 0;
    [[nodiscard]] bool IndexIsValid(int index) const { return index >= 0 && index < ItemCount(); }
    /// The index of the first such item, or -1.
    [[nodiscard]] int GetDataByUID(int uid) const;
    [[nodiscard]] int CurrentIndex() const { return m_currentIndex; }

    /// The items that have cells, and those that should have.
    [[nodiscard]] Base::RangeInt VisibleElementRange() const { return m_visibleElementRange; }
    [[nodiscard]] Base::RangeInt CalculateCurrentVisibleRange() const;
    /// The first index whose item ends beyond the position, or else `end`.
    [[nodiscard]] int FindIndexOfElementAtPosition(float position, int start, int end) const;
    [[nodiscard]] int FindIndexOfElementAtPosition(float position) const;

    void ShowCell(int index, bool atEnd);
    void HideCell(int index, bool animate = false, std::function<void()> completion = {});
    void HideFirstCell(bool animate = false, std::function<void()> completion = {});
    void HideLastCell(bool animate = false, std::function<void()> completion = {});
    void ClearAllVisibleCells();
    void RecalculateVisibleCells();
    void RefreshVisibleCells(bool reload);
    void ReloadVisibleCells();

    // Lengths along the axis; 0 without one.
    [[nodiscard]] float ScrollViewSize() const;
    [[nodiscard]] float ScrollViewContentSize() const;
    [[nodiscard]] float Spacing() const;
    [[nodiscard]] int StartPadding() const;
    void SetStartPadding(int padding);
    [[nodiscard]] int EndPadding() const;
    [[nodiscard]] float GetCellSize(int index) const;
    [[nodiscard]] float GetCellAccumulatedSize(int index) const;
    [[nodiscard]] float GetContentPanelSize() const;
    void SetRectTransformSize(Host::RectTransform& rect, float size, bool disableIfZero = false);

    [[nodiscard]] float ScrollPosition() const;
    void SetScrollPosition(float distance);
    [[nodiscard]] Host::Vector2 GetFinalScrollPosition(float distance) const;

    /// Ignores an index without an item.
    void ScrollToCell(int index);
    void ScrollToPreviousCell() { ScrollToCell(m_currentIndex - 1); }
    void ScrollToCurrentCell() { ScrollToCell(m_currentIndex); }
    void ScrollToNextCell() { ScrollToCell(m_currentIndex + 1); }
    void ScrollToSelectedCell(int index) { ScrollToCell(index); }
    void ScrollToClosestCell(ScrollDirection direction);
    void ScrollToStartPosition() { ScrollToCell(0); }
    void ScrollToFinalPosition();
    void ScrollToPosition(float distance, bool animate);
    void StopScrolling();

    void EnableScroll();
    void DisableScroll();
    /// Allows dragging if the content is larger than the view, and no animation forbids it.
    void UpdateScrollState();

    void OnBeginDrag(Host::PointerEventData&) override { m_startScrollingPosition = ScrollPosition(); }
    void OnDrag(Host::PointerEventData&) override;
    void OnEndDrag(Host::PointerEventData&) override;

    void Awake() override;
    void Start() override { m_initialized = true; }
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

protected:
    [[nodiscard]] virtual UIScrollRectCellData& ItemAt(int index) const = 0;
    virtual void EraseItem(int index) = 0;
    virtual Support::Coroutine LoadItems() = 0;
    /// Null when the object is no cell of this list.
    [[nodiscard]] virtual UIScrollRectCell* CellOn(const Host::SceneObject& object) const = 0;
    virtual void Fill(UIScrollRectCell& cell, int index) = 0;

    void OnItemInserted(int index);
    [[nodiscard]] UIScrollRectCell* FindVisibleCell(int uid) const;

private:
    [[nodiscard]] Host::RectTransform& Content() const { return *ScrollRect->content; }
    /// Null without an axis.
    [[nodiscard]] Host::HorizontalOrVerticalLayoutGroup* Group() const;
    [[nodiscard]] int Axis() const { return VerticalLayoutGroup ? Host::kVertical : Host::kHorizontal; }
    [[nodiscard]] float Along(Host::Vector2 vector) const { return Group() != nullptr ? vector[Axis()] : 0; }
    [[nodiscard]] Host::SceneObject* TemplateOf(int index) const;

    void FindParts();
    void AlignGroupToStart();
    void ApplyPaginationRule();
    Support::Coroutine LoadDataCoroutine();
    void OnDataLoaded();
    void SetDataValues(int first);
    void OnItemsChanged(int index);
    void FinishRemovingData();
    void FitToItems();
    void ShiftVisibleCells(int firstIndex, int shift);

    void SetInitialVisibleElements();
    void MoveVisibleRange(Base::RangeInt range);
    void UpdatePaddingElements();
    Host::SceneObject* GetCellSceneObject(int index) const;
    void RemoveCell(int index, bool animate, std::function<void()> completion);
    void DestroyAnimated(Host::RectTransform& cell, std::function<void()> completion);
    void DoDestroyCellTemplateIfNeeded(Host::SceneObject& cell) const;

    void SetInitialPosition();
    void SetupPagination();
    void SelectCell(int index);
    void OnScrollValueChanged(Host::Vector2) { m_requiresRefresh = true; }

    /// An item without a usable template has none.
    std::map<int, Host::Ref<UIScrollRectCell>> m_visibleCells;
    Base::RangeInt m_visibleElementRange;
    int m_currentIndex = 0;
    /// The group's start padding before the list first changed it.
    std::optional<int> m_defaultStartPadding;
    bool m_initialized = false;
    bool m_isLoaded = false;
    bool m_requiresRefresh = false;
    Support::Coroutine m_loading;

    float m_startScrollingPosition = 0;
    Host::Tween m_scrollTween;
    /// Dragging is off until no scroll animation runs.
    bool m_isDragSuspended = false;
};

} // namespace Orvane::GUIControl
