/*
 * Turns a list of items into offsets along one axis and derives from the scroll position which
 * items need a cell. LoadData runs the source's routine, and OnDataLoaded then measures the items
 * by their templates, sizes the content and shows the first range. After that a scroll event
 * merely sets a flag, and LateUpdate compares the new range with the old one and hides or shows
 * cells at its ends. The map of cells is keyed by item index, so insertions and removals must keep
 * its keys, the visible range and the offsets in step.
 */
#include "framework/ui/lists/RecyclingList.h"

#include "framework/core/base/SceneObjectExtension.h"
#include "framework/core/base/TransformExtension.h"
#include "framework/core/pooling/HostObjectPool.h"
#include "support/Numbers.h"

#include <numeric>

namespace Orvane::GUIControl {

using Base::RangeInt;
using Host::SceneObject;
using Pooling::HostObjectPool;
using Support::Truncate;

namespace {

constexpr int kInitialPoolSize = 2;
constexpr float kRemovalSeconds = 0.2f;

// A reference that is already set wins over a component found on the object.
template <class T>
void FindIfUnset(Host::Ref<T>& reference, const SceneObject& object) {
    if (!reference) {
        reference = object.GetComponent<T>();
    }
}

} // namespace

void RecyclingList::Awake() {
    // Comes first, because the next two steps use the layout group and the scroll rect found here.
    FindParts();
    AlignGroupToStart();
    EnableScroll();
    ApplyPaginationRule();
}

void RecyclingList::FindParts() {
    if (!ScrollRect) {
        ScrollRect = Owner().RequireComponent<Host::ScrollRect>();
    }
    // The first child serves as content when none is set. This must precede the lookups below,
    // which dereference the content.
    if (!ScrollRect->content && ScrollRect->GetTransform().ChildCount() > 0) {
        ScrollRect->content = Host::RectTransform::Of(&ScrollRect->GetTransform().GetChild(0));
    }
    FindIfUnset(VerticalLayoutGroup, Content().Owner());
    FindIfUnset(HorizontalLayoutGroup, Content().Owner());
    FindIfUnset(GridLayoutGroup, Content().Owner());
}

// The few cells fill little of the content, so any other alignment would move them away from the padding.
void RecyclingList::AlignGroupToStart() {
    if (auto* group = Group()) {
        constexpr int kColumns = 3;
        const int alignment = static_cast<int>(group->ChildAlignment());
        const int column = alignment % kColumns;
        // The alignment counts through rows of three. A vertical list keeps the column and moves
        // to the first row, a horizontal one keeps the row and moves to the first column: 4
        // becomes 1 or 3.
        group->SetChildAlignment(static_cast<Host::TextAlignment>(VerticalLayoutGroup ? column : alignment - column));
    }
}

void RecyclingList::OnEnable() {
    ScrollRect->ValueChanged.Add(this, &RecyclingList::OnScrollValueChanged);
}

void RecyclingList::OnDisable() {
    if (ScrollRect) {
        ScrollRect->ValueChanged.Remove(this, &RecyclingList::OnScrollValueChanged);
    }
}

void RecyclingList::LateUpdate() {
    // However many scroll events a frame brings, the cells are refreshed once.
    if (m_requiresRefresh) {
        RefreshVisibleCells(false);
    }
    // Covers a tween that has ended, one that was killed, and a StopScrolling that no tween
    // followed.
    if (m_isDragSuspended && !m_scrollTween.IsActive()) {
        m_isDragSuspended = false;
        UpdateScrollState();
    }
}

void RecyclingList::OnDestroy() {
    Dispose();
    UIViewController::OnDestroy();
}

void RecyclingList::Dispose() {
    // With m_isLoaded cleared, a pending refresh or the end of a removal animation no longer
    // touches the content.
    m_initialized = m_isLoaded = false;
    m_loading.Stop();
    if (ScrollRect && !ScrollRect->IsDoomed()) {
        StopScrolling();
    }
    ClearAllVisibleCells();
}

// Measures

Host::HorizontalOrVerticalLayoutGroup* RecyclingList::Group() const {
    // Vertical wins if both groups are set, which must agree with Axis().
    if (VerticalLayoutGroup) {
        return VerticalLayoutGroup.Get();
    }
    return HorizontalLayoutGroup.Get();
}

float RecyclingList::ScrollViewSize() const {
    return Along(ScrollRect->GetRectTransform().Size());
}

float RecyclingList::ScrollViewContentSize() const {
    return Along(Content().Size());
}

float RecyclingList::Spacing() const {
    return Group() != nullptr ? Group()->Spacing() : 0;
}

int RecyclingList::StartPadding() const {
    return Group() != nullptr ? Truncate(Group()->Padding().Start(Axis())) : 0;
}

void RecyclingList::SetStartPadding(int padding) {
    if (auto* group = Group()) {
        Host::Insets insets = group->Padding();
        (Axis() == Host::kVertical ? insets.top : insets.left) = static_cast<float>(padding);
        group->SetPadding(insets);
    }
}

int RecyclingList::EndPadding() const {
    const int layoutPadding = Group() != nullptr ? Truncate(Group()->Padding().End(Axis())) : 0;
    if (ItemCount() == 0) {
        return layoutPadding;
    }
    // Take a view of 400, a last cell of 100 and a layout padding of 10. Centring gives 200 + 50 =
    // 250 and leaves the layout padding out. Resting at the start gives 10 + 400 - 100 = 310,
    // enough room for the last cell to scroll up to the start of the view.
    const float lastSize = GetCellSize(ItemCount() - 1);
    if (CenterOnCell) {
        return Truncate(ScrollViewSize() * 0.5f + lastSize * 0.5f);
    }
    const bool restsAtStart = LastCellPosition == ShowLastCellPosition::AtStart;
    return layoutPadding + (restsAtStart ? Truncate(ScrollViewSize()) - Truncate(lastSize) : 0);
}

float RecyclingList::GetCellSize(int index) const {
    return IndexIsValid(index) ? Along(ItemAt(index).Size) : 0;
}

// An index of -1 gives 0, so scrolling to item 0 reaches the very start of the content, its
// padding included.
float RecyclingList::GetCellAccumulatedSize(int index) const {
    return IndexIsValid(index) ? Along(ItemAt(index).AccumulatedSize) : 0;
}

float RecyclingList::GetContentPanelSize() const {
    // The last item's offset already sums the start padding, all sizes and the spacings between them.
    const float itemsEnd = ItemCount() > 0 ? GetCellAccumulatedSize(ItemCount() - 1)
                                           : static_cast<float>(m_defaultStartPadding.value_or(0));
    return itemsEnd + static_cast<float>(EndPadding());
}

void RecyclingList::SetRectTransformSize(Host::RectTransform& rect, float size, bool disableIfZero) {
    if (Group() == nullptr) {
        return;
    }
    if (ScrollViewContentSize() != size) {
        rect.SetSizeWithCurrentAnchors(Axis(), size);
    }
    if (disableIfZero) {
        Content().Owner().SetActive(ScrollViewContentSize() > 0);
    }
}

// Items

void RecyclingList::LoadData() {
    if (LoadingGroup) {
        LoadingGroup->SetActive(true);
    }
    // Until the new items arrive, the old cells stay on show, but refreshes are skipped and a
    // removal does no more than erase the item.
    m_isLoaded = false;
    // Ends a load that is still running, so that it cannot call OnDataLoaded as well.
    m_loading.Stop();
    m_loading = StartCoroutine(LoadDataCoroutine());
}

Support::Coroutine RecyclingList::LoadDataCoroutine() {
    co_yield LoadItems();
    OnDataLoaded();
}

void RecyclingList::OnDataLoaded() {
    if (LoadingGroup) {
        LoadingGroup->SetActive(false);
    }
    // The old cells are keyed by the indices of the previous load, so they go before the new items
    // are measured and shown.
    ClearAllVisibleCells();
    // Read once, on the first load. UpdatePaddingElements later writes the length of the hidden
    // items into the same padding, and a second load would take that for the layout's own.
    if (!m_defaultStartPadding) {
        m_defaultStartPadding = StartPadding();
    }
    m_isLoaded = true;
    // The list counts as loaded even when this throws, so a later OnItemInserted does not return
    // early.
    if (ItemCount() == 0) {
        throw Support::Exception("Data not loaded!");
    }
    if (UsePooling) {
        for (const auto& original : BaseTemplates) {
            HostObjectPool::CreatePool(original.Get(), kInitialPoolSize);
        }
    }
    // The order matters: the content's length and the initial position come from the offsets, the
    // first range from that position, and the pagination starts from the current index that
    // SetInitialPosition chooses.
    SetDataValues(0);
    SetRectTransformSize(Content(), GetContentPanelSize());
    SetInitialPosition();
    SetInitialVisibleElements();
    SetupPagination();
}

SceneObject* RecyclingList::TemplateOf(int index) const {
    // A negative TemplateIndex becomes a huge number here, so the one comparison below rejects it
    // too.
    const auto position = static_cast<std::size_t>(ItemAt(index).TemplateIndex);
    return position < BaseTemplates.size() ? BaseTemplates[position].Get() : nullptr;
}

// Measures the items from `first` on. It builds on the offset of the item before, which must still
// be right, and on m_defaultStartPadding, which OnDataLoaded must have set. With padding 10,
// spacing 5 and sizes 100, 50 and 80 the offsets are 115, 170 and 250, as no spacing follows the
// last item.
void RecyclingList::SetDataValues(int first) {
    const int count = ItemCount();
    const float spacing = Spacing();
    float offset = first > 0 ? GetCellAccumulatedSize(first - 1) : static_cast<float>(*m_defaultStartPadding);
    for (int index = first; index < count; ++index) {
        UIScrollRectCellData& item = ItemAt(index);
        item.Size = item.AccumulatedSize = {};
        // An item without a template adds neither size nor spacing, so it ends where the item
        // before it ends.
        if (const SceneObject* original = TemplateOf(index)) {
            item.Size = original->RequireComponent<Host::RectTransform>().Size();
            offset += Along(item.Size) + (index < count - 1 ? spacing : 0);
        }
        item.AccumulatedSize[Axis()] = offset;
    }
}

int RecyclingList::GetDataByUID(int uid) const {
    for (int index = 0; index < ItemCount(); ++index) {
        if (ItemAt(index).UID == uid) {
            return index;
        }
    }
    return -1;
}

void RecyclingList::OnItemInserted(int index) {
    if (!m_isLoaded) {
        return;
    }
    // An item put in at or before the first visible one pushes the visible items up by one. Keys
    // and range follow, so that the cells stay with their items: 3 to 6 becomes 4 to 7.
    if (index <= m_visibleElementRange.from) {
        ShiftVisibleCells(index, 1);
        ++m_visibleElementRange.from;
    }
    OnItemsChanged(index);
    FitToItems();
}

// Does nothing in a list that centres its cells. The offsets are updated at once, but the content
// keeps its length until the removed cell has shrunk away; FinishRemovingData then fits it.
void RecyclingList::RemoveData(int index) {
    if (CenterOnCell || !IndexIsValid(index)) {
        return;
    }
    EraseItem(index);
    if (!m_isLoaded) {
        return;
    }
    // If the last of five items was current, index 4 becomes 3. An emptied list gets 0.
    m_currentIndex = std::min(m_currentIndex, std::max(ItemCount() - 1, 0));
    OnItemsChanged(index);

    // The removed cell must leave the map before the shift, which would otherwise move it onto the
    // key of its neighbour at index - 1.
    const auto entry = m_visibleCells.extract(index);
    ShiftVisibleCells(index, -1);
    // With 3 to 6 visible, removing item 4 leaves 3 to 5, and removing item 1 leaves 2 to 5.
    if (m_visibleElementRange.Contains(index)) {
        --m_visibleElementRange.count;
    } else if (index < m_visibleElementRange.from) {
        --m_visibleElementRange.from;
    }
    if (entry && entry.mapped()) {
        DestroyAnimated(entry.mapped()->Owner().RequireComponent<Host::RectTransform>(),
                        [this] { FinishRemovingData(); });
        CellVisibilityChange.Raise(index, false);
    } else {
        FinishRemovingData();
    }
}

void RecyclingList::FinishRemovingData() {
    // The animation may end after Dispose, or while a new load is under way.
    if (m_isLoaded) {
        FitToItems();
    }
}

void RecyclingList::OnItemsChanged(int index) {
    // The item before may have become the last, or ceased to be, which decides whether a spacing follows it.
    SetDataValues(std::max(index - 1, 0));
    if (Pagination) {
        Pagination->Reload(ItemCount(), m_currentIndex);
    }
}

// The refresh sets the padding only if the range changes. A change before the view can move the
// offsets and leave the range as it is, so the padding is set again here.
void RecyclingList::FitToItems() {
    SetRectTransformSize(Content(), GetContentPanelSize());
    RefreshVisibleCells(true);
    UpdatePaddingElements();
    UpdateScrollState();
}

void RecyclingList::ShiftVisibleCells(int firstIndex, int shift) {
    // The map is emptied first and then rebuilt, so a shifted key cannot overwrite an entry that
    // has yet to be moved.
    for (const auto& [index, cell] : std::exchange(m_visibleCells, {})) {
        m_visibleCells[index >= firstIndex ? index + shift : index] = cell;
    }
}

// The visible range

RangeInt RecyclingList::CalculateCurrentVisibleRange() const {
    if (ItemCount() == 0) {
        return {};
    }
    // The margin widens the view on both sides, so that cells exist before they scroll in. For
    // offsets 115, 170 and 250, a view of 60 and position 120, items 1 and 2 are in range; a
    // margin of 10 adds item 0, since 110 lies before 115.
    const auto margin = static_cast<float>(BoundsDelta);
    const int first = FindIndexOfElementAtPosition(ScrollPosition() - margin, 0, ItemCount() - 1);
    const int last = FindIndexOfElementAtPosition(ScrollPosition() + ScrollViewSize() + margin, 0, ItemCount() - 1);
    return {first, last - first + 1};
}

// A binary search, which needs offsets that never decrease. The answer stays within start and end,
// and the midpoint rounds down, so each pass narrows the span. A position exactly on an offset
// belongs to the next item.
int RecyclingList::FindIndexOfElementAtPosition(float position, int start, int end) const {
    while (start < end) {
        const int middle = std::midpoint(start, end);
        if (position < GetCellAccumulatedSize(middle)) {
            end = middle;
        } else {
            start = middle + 1;
        }
    }
    return start;
}

int RecyclingList::FindIndexOfElementAtPosition(float position) const {
    // The end passed here is one past the last visible item, and is returned for a position beyond
    // them all.
    return FindIndexOfElementAtPosition(position, m_visibleElementRange.from, m_visibleElementRange.RelativeCount());
}

void RecyclingList::SetInitialVisibleElements() {
    m_visibleElementRange = CalculateCurrentVisibleRange();
    for (int index = m_visibleElementRange.from; index < m_visibleElementRange.RelativeCount(); ++index) {
        ShowCell(index, true);
    }
    UpdatePaddingElements();
    UpdateScrollState();
}

void RecyclingList::RefreshVisibleCells(bool reload) {
    m_requiresRefresh = false;
    if (!m_isLoaded) {
        return;
    }
    const RangeInt old = m_visibleElementRange;
    const RangeInt range = CalculateCurrentVisibleRange();
    if (range.from != old.from || range.count != old.count) {
        // True if the ranges share no item: for 0 to 4 and 10 to 14, 10 >= 5. MoveVisibleRange
        // needs an overlap, as it would also show the items in the gap. Rebuilding fills each cell
        // anew, so no reload has to follow.
        if (std::max(range.from, old.from) >= std::min(range.RelativeCount(), old.RelativeCount())) {
            RecalculateVisibleCells();
            return;
        }
        MoveVisibleRange(range);
    }
    if (reload) {
        ReloadVisibleCells();
    }
}

void RecyclingList::MoveVisibleRange(RangeInt range) {
    // A copy, because HideCell shrinks the member while these loops run.
    const RangeInt old = m_visibleElementRange;
    for (int index = old.from; index < range.from; ++index) {
        HideCell(index);
    }
    for (int index = old.Last(); index > range.Last(); --index) {
        HideCell(index);
    }
    // Runs backwards, because each cell shown becomes the first sibling. Going from 5 to 8 to 3 to
    // 6 shows 4 and then 3.
    for (int index = old.from - 1; index >= range.from; --index) {
        ShowCell(index, false);
    }
    for (int index = old.Last() + 1; index <= range.Last(); ++index) {
        ShowCell(index, true);
    }
    // ShowCell does not extend the range, so it is set here, before the padding is derived from
    // it.
    m_visibleElementRange = range;
    UpdatePaddingElements();
    UpdateScrollState();
}

void RecyclingList::RecalculateVisibleCells() {
    ClearAllVisibleCells();
    SetInitialVisibleElements();
}

void RecyclingList::ClearAllVisibleCells() {
    while (!m_visibleCells.empty()) {
        // The entry leaves the map even if its cell no longer exists, so the loop ends.
        HideCell(m_visibleCells.begin()->first);
    }
    m_visibleElementRange = {};
}

void RecyclingList::ReloadVisibleCells() {
    for (int index = m_visibleElementRange.from; m_visibleElementRange.Contains(index) && IndexIsValid(index);
         ++index) {
        if (UIScrollRectCell* cell = FindVisibleCell(ItemAt(index).UID)) {
            Fill(*cell, index);
        }
    }
}

UIScrollRectCell* RecyclingList::FindVisibleCell(int uid) const {
    for (const auto& [index, cell] : m_visibleCells) {
        if (cell && cell->UID() == uid) {
            return cell.Get();
        }
    }
    return nullptr;
}

// The start padding takes the place of the items before the range: with offsets 115 and 170 and a
// range from 2 it is 170. Centring adds half of what the view has left beside the current cell,
// 150 for a view of 400 and a cell of 100.
void RecyclingList::UpdatePaddingElements() {
    const int first = m_visibleElementRange.from;
    float start = first > 0 ? GetCellAccumulatedSize(first - 1) : static_cast<float>(m_defaultStartPadding.value_or(0));
    if (CenterOnCell) {
        start += ScrollViewSize() * 0.5f - GetCellSize(m_currentIndex) * 0.5f;
    }
    SetStartPadding(Truncate(start));
}

// Cells

SceneObject* RecyclingList::GetCellSceneObject(int index) const {
    SceneObject* original = IndexIsValid(index) ? TemplateOf(index) : nullptr;
    if (original == nullptr) {
        return nullptr;
    }
    return UsePooling ? HostObjectPool::Spawn(original) : &Host::Instantiate(*original);
}

// Does nothing for an index that has a cell already, or that has no item or usable template. The
// visible range is left to the caller.
void RecyclingList::ShowCell(int index, bool atEnd) {
    SceneObject* object = m_visibleCells.contains(index) ? nullptr : GetCellSceneObject(index);
    if (object == nullptr) {
        return;
    }
    UIScrollRectCell* cell = CellOn(*object);
    if (cell == nullptr) {
        DoDestroyCellTemplateIfNeeded(*object);
        return;
    }
    m_visibleCells[index] = cell;
    Fill(*cell, index);
    Host::Transform& transform = object->GetTransform();
    transform.SetParent(&Content(), Host::Keep::Local);
    Base::ResetLocalTransform(transform);
    // The layout follows the order of siblings, so a cell for an earlier item has to go in front.
    if (!atEnd) {
        transform.SetAsFirstSibling();
    }
    CellVisibilityChange.Raise(index, true);
}

void RecyclingList::HideFirstCell(bool animate, std::function<void()> completion) {
    HideCell(m_visibleElementRange.from, animate, std::move(completion));
}

void RecyclingList::HideLastCell(bool animate, std::function<void()> completion) {
    HideCell(m_visibleElementRange.Last(), animate, std::move(completion));
}

void RecyclingList::HideCell(int index, bool animate, std::function<void()> completion) {
    // The range has no gaps, so it shrinks only when the cell is at one of its ends: from 3 to 6,
    // hiding 6 leaves 3 to 5 and hiding 3 leaves 4 to 6. Hiding one in between leaves it
    // unchanged.
    RangeInt& range = m_visibleElementRange;
    if (range.Contains(index) && index == range.Last()) {
        --range.count;
    } else if (range.Contains(index) && index == range.from) {
        ++range.from;
        --range.count;
    }
    RemoveCell(index, animate, std::move(completion));
}

void RecyclingList::RemoveCell(int index, bool animate, std::function<void()> completion) {
    const auto entry = m_visibleCells.extract(index);
    // Without a cell, neither the completion nor the event follows.
    if (!entry || !entry.mapped()) {
        return;
    }
    SceneObject& object = entry.mapped()->Owner();
    if (animate) {
        DestroyAnimated(object.RequireComponent<Host::RectTransform>(), std::move(completion));
    } else {
        DoDestroyCellTemplateIfNeeded(object);
        if (completion) {
            completion();
        }
    }
    // Raised at once, even while the cell is still shrinking.
    CellVisibilityChange.Raise(index, false);
}

void RecyclingList::DestroyAnimated(Host::RectTransform& cell, std::function<void()> completion) {
    // Pivot and scale are put back before the object is handed over, since a pooled one is used
    // again and would otherwise come back with no width.
    const auto finish = [this, &cell, pivot = cell.Pivot(), scale = cell.LocalScale(), completion] {
        cell.SetPivot(pivot);
        cell.SetLocalScale(scale);
        DoDestroyCellTemplateIfNeeded(cell.Owner());
        if (completion) {
            completion();
        }
    };
    Host::KillTweens(cell.Owner());
    // With the pivot on its left edge the cell shrinks towards that edge. The layout then has to
    // place it again for the new pivot.
    cell.SetPivot({0, 0.5f});
    Host::MarkLayoutForRebuild(Content());
    Host::TweenScale(cell, {0, 1, 1}, kRemovalSeconds).OnComplete(Support::Weakly(this, finish));
}

void RecyclingList::DoDestroyCellTemplateIfNeeded(SceneObject& cell) const {
    if (cell.IsDoomed()) {
        return;
    }
    if (UsePooling) {
        HostObjectPool::Recycle(&cell);
    } else {
        // It would hold its place in the layout until the end of the frame.
        cell.SetActive(false);
        Base::DestroyAnyway(cell);
    }
}

} // namespace Orvane::GUIControl
