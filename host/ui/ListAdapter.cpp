/*
 * Shows a long list through a few cells that are reused as it scrolls. Each item has an assumed
 * size until its cell is first filled and measured, and the total length is corrected by the
 * difference. Refresh therefore alternates between choosing the cells in sight and placing them
 * until the total stops changing. The visible holders are a gapless run of items, and after
 * ShowItemsInSight the run starts at m_first, which PlaceCells relies on.
 */
#include "host/ui/ListAdapter.h"

#include "host/assets/Fields.h"
#include "host/ui/Layout.h"
#include "support/Algorithms.h"

namespace Host {

namespace {

// The first guess for each item when there is no template or it has no extent along the list.
constexpr float kSizeWithoutTemplate = 100;
/// Items of no size would all be in sight at once.
constexpr float kSmallestStep = 1;
/// Measuring cells changes what is in sight, which may bring in more cells to measure.
constexpr int kMaxPasses = 4;

} // namespace

void ViewsHolder::Init(const SceneObject& cellTemplate, int itemIndex) {
    SceneObject& cell = Instantiate(cellTemplate);
    m_root = EnsureRectTransform(cell);
    m_itemIndex = itemIndex;
    cell.SetActive(true);
    CollectViews();
}

void ListAdapter::Init() {
    // Several entry points call this, so only the first call does the work.
    if (std::exchange(m_initialized, true)) {
        return;
    }
    vertical = !horizontal;
    // If the template itself were the content, cells would become children of the object that they
    // are copied from.
    if (!content || &content->Owner() == cellTemplate.Get()) {
        content = RectTransform::CreateObject("Content", &GetTransform());
    }
    content->Stretch();
    // With the pivot in the top left corner, the anchored position is zero when the list is at its
    // start, and growth goes towards the end. ScrollOffset reads it directly.
    content->SetPivot({0, 1});
    content->SetInsetAndSizeFromParentEdge(StartEdge(), 0, 0);
}

void ListAdapter::ResetItems(int count) {
    Init();
    RecycleAll();
    const RectTransform* model = cellTemplate ? RectTransform::Of(*cellTemplate) : nullptr;
    m_itemSizes.assign(static_cast<std::size_t>(std::max(count, 0)),
                       model != nullptr && model->Size()[Axis()] > 0 ? model->Size()[Axis()] : kSizeWithoutTemplate);
    // All sizes are equal here, so one step stands for all: 50 items of 80 with a spacing of 10
    // give 4500.
    m_totalSize = count > 0 ? Step(0) * count : 0;
    m_first = 0;
    m_firstOffset = 0;
    // The content needs its new length first, because the next line clamps the old scroll position
    // to it.
    PlaceCells();
    SetScrollOffset(ScrollOffset());
    Refresh();
}

void ListAdapter::ScrollTo(int itemIndex) {
    Init();
    StopMovement();
    // The offset is summed from sizes that may still be guesses. Refresh may measure some cells
    // and change the total, and then the sum is taken again. A negative index gives an offset of
    // 0.
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        double offset = 0;
        for (int i = 0; i < std::min(itemIndex, ItemCount() - 1); ++i) {
            offset += Step(i);
        }
        const double totalBefore = m_totalSize;
        SetScrollOffset(offset);
        Refresh();
        if (m_totalSize == totalBefore) {
            break;
        }
    }
}

void ListAdapter::Describe(Fields& fields) {
    ScrollRect::Describe(fields);
    fields("cellTemplate", cellTemplate);
    fields("padding", padding);
    fields("spacing", spacing);
}

void ListAdapter::LateUpdate() {
    Init();
    ScrollRect::LateUpdate();
    Refresh();
}

std::unique_ptr<ViewsHolder> ListAdapter::CreateViewsHolder(int itemIndex) {
    auto holder = std::make_unique<ViewsHolder>();
    holder->Init(*cellTemplate, itemIndex);
    return holder;
}

/// From an item's start to the next one's.
double ListAdapter::Step(int itemIndex) const {
    // The floor keeps offsets rising with the index even when a negative spacing outweighs the
    // size.
    return std::max(m_itemSizes[itemIndex] + spacing, kSmallestStep);
}

double ListAdapter::ScrollOffset() const {
    // Scrolling on moves a row's content left, to negative x, but a column's content up, to
    // positive y.
    return horizontal ? -content->AnchoredPosition().x : content->AnchoredPosition().y;
}

/// Clamped to the list's ends.
void ListAdapter::SetScrollOffset(double offset) {
    // Content of 500 in a window of 300 can scroll by 200 at most. Shorter content gives 0, which
    // also keeps the bounds of the clamp in order.
    const double hidden = std::max(content->Size()[Axis()] - GetRectTransform().Size()[Axis()], 0.0f);
    const auto shift = static_cast<float>(std::clamp(offset, 0.0, hidden) - ScrollOffset());
    ShiftContent(horizontal ? Vector2(-shift, 0) : Vector2(0, shift));
}

void ListAdapter::Refresh() {
    for (int pass = 0; pass < kMaxPasses && IsActiveAndEnabled() && ItemCount() > 0; ++pass) {
        const double totalBefore = m_totalSize;
        ShowItemsInSight();
        PlaceCells();
        if (m_totalSize == totalBefore) {
            break;
        }
    }
}

void ListAdapter::ShowItemsInSight() {
    const double from = ScrollOffset() - padding.Start(Axis());
    double to = from + GetRectTransform().Size()[Axis()];
    SeekFirst(from);

    int last = m_first;
    // This end is reckoned from the sizes known so far and only decides which cells to give back.
    for (double end = m_firstOffset + Step(last); end < to && last + 1 < ItemCount();) {
        end += Step(++last);
    }
    for (; !m_visible.empty() && m_visible.front()->m_itemIndex < m_first; m_visible.pop_front()) {
        Recycle(std::move(m_visible.front()));
    }
    for (; !m_visible.empty() && m_visible.back()->m_itemIndex > last; m_visible.pop_back()) {
        Recycle(std::move(m_visible.back()));
    }

    // What is on screen already must not jump when the items before it turn out to have other sizes.
    const double totalBefore = m_totalSize;
    // Filling backwards keeps the run gapless. If an item thought to be 100 measures 130, the
    // content shifts by 30 and the cells after it stay put on screen.
    while (!m_visible.empty() && m_visible.front()->m_itemIndex > m_first) {
        m_visible.push_front(Show(m_visible.front()->m_itemIndex - 1));
    }
    if (const auto growth = static_cast<float>(m_totalSize - totalBefore); growth != 0) {
        ShiftContent(horizontal ? Vector2(-growth, 0) : Vector2(0, growth));
        to += growth;
    }

    double start = m_firstOffset;
    for (int index = m_first; index < ItemCount() && start < to; start += Step(index++)) {
        // The run starts at m_first, so an index equal to its length past that has no cell yet.
        // Show comes before the step is added, so the measured size counts.
        if (index - m_first == Support::Count(m_visible)) {
            m_visible.push_back(Show(index));
        }
    }
}

// Walks from the previous position instead of from item 0. With steps of 100, an offset of 250
// ends at item 2, which starts at 200; an item that ends exactly at the offset is passed over.
void ListAdapter::SeekFirst(double offset) {
    while (m_first > 0 && m_firstOffset > offset) {
        m_firstOffset -= Step(--m_first);
    }
    while (m_first + 1 < ItemCount() && m_firstOffset + Step(m_first) <= offset) {
        m_firstOffset += Step(m_first++);
    }
}

ListAdapter::Holder ListAdapter::Show(int itemIndex) {
    Holder holder;
    if (m_spare.empty()) {
        holder = CreateViewsHolder(itemIndex);
        RectTransform& cell = holder->Root();
        cell.SetParent(content.Get(), Keep::Local);
        // Read before Stretch, which sets the size delta to zero.
        const float size = cell.SizeDelta()[Axis()];
        cell.Stretch();
        cell.SetOffsets({padding.left, padding.bottom}, {-padding.right, -padding.top});
        cell.SetInsetAndSizeFromParentEdge(StartEdge(), 0, size > 0 ? size : m_itemSizes[itemIndex]);
    } else {
        holder = std::move(m_spare.back());
        m_spare.pop_back();
    }
    // A reused holder still has the index of its former item.
    holder->m_itemIndex = itemIndex;
    holder->Root().Owner().SetActive(true);
    UpdateViewsHolder(*holder);
    holder->MarkForRebuild();
    ForceRebuildLayout(holder->Root());

    if (const float size = holder->Root().Size()[Axis()]; size != m_itemSizes[itemIndex]) {
        // Taking out the old step and adding the new one keeps the total equal to the sum of all
        // steps. Refresh and ScrollTo notice the change by it.
        m_totalSize -= Step(itemIndex);
        m_itemSizes[itemIndex] = size;
        m_totalSize += Step(itemIndex);
        OnItemSizeChanged(*holder);
    }
    return holder;
}

void ListAdapter::Recycle(Holder holder) {
    holder->Root().Owner().SetActive(false);
    m_spare.push_back(std::move(holder));
}

void ListAdapter::RecycleAll() {
    for (; !m_visible.empty(); m_visible.pop_back()) {
        Recycle(std::move(m_visible.back()));
    }
}

void ListAdapter::PlaceCells() {
    // The total has a spacing after every item, but none belongs after the last.
    const double items = ItemCount() > 0 ? m_totalSize - spacing : 0;
    content->SetSizeWithCurrentAnchors(Axis(), static_cast<float>(items + padding.Total(Axis())));
    double start = padding.Start(Axis()) + m_firstOffset;
    for (const Holder& holder : m_visible) {
        holder->Root().SetInsetAndSizeFromParentEdge(StartEdge(), static_cast<float>(start),
                                                     m_itemSizes[holder->m_itemIndex]);
        start += Step(holder->m_itemIndex);
    }
}

} // namespace Host
