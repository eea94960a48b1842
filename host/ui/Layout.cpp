/*
 * Works out how much room rectangles ask for, then sizes and places them. A changed property or
 * child marks the topmost group that the rectangle's layout hangs on, and the marked roots are
 * rebuilt when the world raises LateUpdated. A rebuild walks down the tree once for widths and
 * once more for heights, since the height of a wrapped text or a grid follows from its width. On
 * each rectangle the fitter runs before the group, and the group before the layouts of its
 * children. Groups measure controlled children through the free GetLayoutSizes, which can lead
 * into nested groups.
 */
#include "host/ui/Layout.h"

#include "host/PerRuntime.h"
#include "host/assets/Fields.h"
#include "host/scene/World.h"
#include "host/ui/Controls.h"
#include "host/ui/Graphic.h"
#include "support/Algorithms.h"
#include "support/Numbers.h"

#include <map>
#include <ranges>

namespace Host {

namespace {

/// Layouts that keep changing each other's sizes go on in the next frame.
constexpr int kMaxPasses = 8;

// Constructing this subscribes to the world's LateUpdated, so the world must exist by then.
struct PendingLayouts {
    std::vector<Ref<RectTransform>> roots;
    // The root being laid out now. It is only compared, never followed, to ignore marks that the
    // layout causes on itself.
    const RectTransform* inProgress = nullptr;
    int rebuildCount = 0;
    Support::Subscription beforeDrawing = GetWorld().LateUpdated.Subscribe(&RebuildPendingLayouts);
};

template <class T>
T* FindEnabled(const RectTransform& rect) {
    for (const auto& component : rect.Owner().Components()) {
        if (T* found = component->IsActiveAndEnabled() ? dynamic_cast<T*>(component.get()) : nullptr) {
            return found;
        }
    }
    return nullptr;
}

/// The shown texts below a rectangle, each under its path from there.
void CollectTexts(const Transform& below, const std::string& path, std::map<std::string, std::vector<Text*>>& texts) {
    // The path leaves out the name of the starting rectangle, so "/Panel/Label" is the same key in
    // every button. Siblings of the same name share a key, which is why each holds a list.
    for (Transform* child : below.Children()) {
        if (!child->Owner().ActiveSelf()) {
            continue;
        }
        const std::string own = path + "/" + child->Owner().Name();
        const RectTransform* rect = RectTransform::Of(child);
        if (Text* text = rect != nullptr ? FindEnabled<Text>(*rect) : nullptr;
            text != nullptr && !text->GetText().empty()) {
            texts[own].push_back(text);
        }
        CollectTexts(*child, own, texts);
    }
}

// ThroughGroups stops below the first rectangle without an enabled group, just where
// MarkLayoutForRebuild stops climbing; a layout further down is marked as a root of its own.
// Everything goes on to the leaves.
enum class Depth { ThroughGroups, Everything };

void ApplyLayouts(RectTransform& rect, int axis, Depth depth) {
    if (auto* fitter = FindEnabled<ContentSizeFitter>(rect)) {
        // The fitter goes first, so that the group divides the final size and not the former one.
        fitter->ApplyLayout(axis);
    }
    if (auto* group = FindEnabled<LayoutGroup>(rect)) {
        group->ApplyLayout(axis);
    } else if (depth == Depth::ThroughGroups) {
        return;
    }
    for (Transform* child : rect.Children()) {
        if (RectTransform* childRect = RectTransform::Of(child)) {
            ApplyLayouts(*childRect, axis, depth);
        }
    }
}

void Rebuild(RectTransform& root, Depth depth) {
    auto& pending = PerRuntime<PendingLayouts>();
    // A forced rebuild can happen inside another one, so the outer root is remembered and put back
    // afterwards.
    const RectTransform* outer = std::exchange(pending.inProgress, &root);
    ApplyLayouts(root, kHorizontal, depth);
    ApplyLayouts(root, kVertical, depth);
    pending.inProgress = outer;
    ++pending.rebuildCount;
}

} // namespace

void LayoutParticipant::SetLayoutDirty() {
    if (!IsExpired()) {
        MarkLayoutForRebuild(GetRectTransform());
    }
}

LayoutSizes GetLayoutSizes(const RectTransform& rect, int axis) {
    // Both start differently on purpose: 0 is the result when nobody asks for anything, while -1
    // in `stated` means that no LayoutElement spoke up.
    LayoutSizes sizes{0, 0, 0}, stated;
    for (const auto& component : rect.Owner().Components()) {
        const auto* participant = dynamic_cast<const LayoutParticipant*>(component.get());
        if (participant == nullptr || !participant->IsActiveAndEnabled()) {
            continue;
        }
        const LayoutSizes own = participant->GetLayoutSizes(axis);
        LayoutSizes& largest = dynamic_cast<const LayoutElement*>(participant) != nullptr ? stated : sizes;
        largest = {std::max(largest.min, own.min), std::max(largest.preferred, own.preferred),
                   std::max(largest.flexible, own.flexible)};
    }
    for (const auto size : {&LayoutSizes::min, &LayoutSizes::preferred, &LayoutSizes::flexible}) {
        // Decided for each value by itself, and a stated 0 counts. If a text prefers 120 and a
        // LayoutElement states only a preferred 80, the result is 80, with the minimum still taken
        // from the others.
        sizes.*size = stated.*size >= 0 ? stated.*size : sizes.*size;
    }
    sizes.preferred = std::max(sizes.preferred, sizes.min);
    return sizes;
}

void MarkLayoutForRebuild(RectTransform& rect) {
    RectTransform* root = &rect;
    // A group's size may depend on its children and its parent group's on it in turn, so the
    // rebuild has to start at the top of the unbroken chain of groups.
    for (RectTransform* parent = RectTransform::Of(root->Parent());
         parent != nullptr && FindEnabled<LayoutGroup>(*parent) != nullptr;
         parent = RectTransform::Of(root->Parent())) {
        root = parent;
    }
    if (FindEnabled<LayoutGroup>(*root) == nullptr && FindEnabled<ContentSizeFitter>(*root) == nullptr) {
        return;
    }
    auto& pending = PerRuntime<PendingLayouts>();
    // A root is queued once, however many of its parts change. Marks for the root in progress are
    // dropped, or placing its children could queue it again without end; other roots wait for the
    // next pass.
    if (root != pending.inProgress && !Support::Contains(pending.roots, root)) {
        pending.roots.emplace_back(root);
    }
}

void ForceRebuildLayout(RectTransform& rect) {
    // The rebuild below does the queued work already. Groups above this rectangle are not run.
    std::erase(PerRuntime<PendingLayouts>().roots, &rect);
    Rebuild(rect, Depth::Everything);
}

void RebuildPendingLayouts() {
    auto& pending = PerRuntime<PendingLayouts>();
    for (int pass = 0; pass < kMaxPasses && !pending.roots.empty(); ++pass) {
        // The list is taken out before the loop, because a rebuild may mark new roots, and adding
        // to the vector being walked would invalidate the iteration. The new ones are handled in
        // the next pass, or in the next call once the passes are used up.
        for (const Ref<RectTransform>& root : std::exchange(pending.roots, {})) {
            // The rectangle may have gone since it was marked.
            if (root) {
                Rebuild(*root, Depth::ThroughGroups);
            }
        }
    }
}

int LayoutRebuildCount() {
    return PerRuntime<PendingLayouts>().rebuildCount;
}

void LayoutElement::Describe(Fields& fields) {
    fields("ignoreLayout", m_ignoreLayout);
    fields("minWidth", m_sizes[kHorizontal].min);
    fields("minHeight", m_sizes[kVertical].min);
    fields("preferredWidth", m_sizes[kHorizontal].preferred);
    fields("preferredHeight", m_sizes[kVertical].preferred);
    fields("flexibleWidth", m_sizes[kHorizontal].flexible);
    fields("flexibleHeight", m_sizes[kVertical].flexible);
}

void ContentSizeFitter::ApplyLayout(int axis) {
    if (m_fit[axis] != FitMode::Unconstrained) {
        // The qualifier is needed, as the member of the same name hides the free function that
        // asks all components.
        const LayoutSizes sizes = Host::GetLayoutSizes(GetRectTransform(), axis);
        GetRectTransform().SetSizeWithCurrentAnchors(axis, m_fit[axis] == FitMode::Min ? sizes.min : sizes.preferred);
    }
}

void ContentSizeFitter::Describe(Fields& fields) {
    fields("width", m_fit[kHorizontal]);
    fields("height", m_fit[kVertical]);
}

void LayoutGroup::Describe(Fields& fields) {
    fields("padding", m_padding);
    fields("alignment", m_childAlignment);
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> children;
    for (Transform* child : GetTransform().Children()) {
        RectTransform* rect = RectTransform::Of(child);
        if (rect == nullptr || !rect->Owner().ActiveSelf() || rect->IsDoomed()) {
            continue;
        }
        // Only an enabled LayoutElement can take a child out; a disabled one is disregarded.
        if (const auto* element = FindEnabled<LayoutElement>(*rect); element == nullptr || !element->IgnoreLayout()) {
            children.push_back(rect);
        }
    }
    return children;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    // Relies on the alignments being numbered row by row, three to a row. Number 5 is row 1,
    // column 2: 0.5 vertically and 1 horizontally, or 0 horizontally in a reversed group.
    const int row = static_cast<int>(m_childAlignment) / 3, column = static_cast<int>(m_childAlignment) % 3;
    return 0.5f * static_cast<float>(axis == kVertical ? row : IsReversed() ? 2 - column : column);
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    // In a width of 300 with paddings of 10 and 10, content of 200 leaves 80, and centred it
    // starts at 10 + 40 = 50. The surplus is negative when the content is too large, which then
    // sticks out according to the alignment.
    const float surplus = GetRectTransform().Size()[axis] - (m_padding.Total(axis) + requiredSpaceWithoutPadding);
    return StartPadding(axis) + surplus * GetAlignmentOnAxis(axis);
}

float LayoutGroup::StartPadding(int axis) const {
    return IsReversed() ? m_padding.End(axis) : m_padding.Start(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) const {
    using enum RectTransform::Edge;
    const auto edge = axis == kHorizontal ? (IsReversed() ? Right : Left) : (IsReversed() ? Bottom : Top);
    child.SetInsetAndSizeFromParentEdge(edge, position, size);
}

void HorizontalOrVerticalLayoutGroup::Describe(Fields& fields) {
    LayoutGroup::Describe(fields);
    fields("spacing", m_spacing);
    fields("controlWidth", m_childControl[kHorizontal]);
    fields("controlHeight", m_childControl[kVertical]);
    fields("expandWidth", m_childForceExpand[kHorizontal]);
    fields("expandHeight", m_childForceExpand[kVertical]);
}

LayoutSizes HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis) const {
    const float own = child.Size()[axis];
    // A child that is only moved asks for exactly its present size, so its room is never squeezed
    // below that.
    LayoutSizes sizes = m_childControl[axis] ? Host::GetLayoutSizes(child, axis) : LayoutSizes{own, own, 0};
    if (m_childForceExpand[axis]) {
        // A larger share that the child asks for itself is kept.
        sizes.flexible = std::max(sizes.flexible, 1.0f);
    }
    return sizes;
}

LayoutSizes HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis) const {
    // Sizes add up along the group's own axis; across it the largest child decides.
    const auto combine = [&](float total, float size) {
        return axis == m_ownAxis ? total + size : std::max(total, size);
    };
    const std::vector<RectTransform*> children = LayoutChildren();
    LayoutSizes total{0, 0, 0};
    for (const RectTransform* child : children) {
        const LayoutSizes sizes = GetChildSizes(*child, axis);
        total = {combine(total.min, sizes.min), combine(total.preferred, sizes.preferred),
                 combine(total.flexible, sizes.flexible)};
    }
    const int gaps = axis == m_ownAxis ? std::max(Support::Count(children) - 1, 0) : 0;
    // Three children that prefer 50, with a spacing of 10 and paddings of 5 and 5, come to 150 +
    // 20 + 10 = 180. The flexible total stays free of this, being a number of shares and not a
    // length.
    const float fixed = Padding().Total(axis) + m_spacing * static_cast<float>(gaps);
    return {total.min + fixed, total.preferred + fixed, total.flexible};
}

void HorizontalOrVerticalLayoutGroup::ApplyLayout(int axis) {
    SetChildrenAlongAxis(axis);
    // Heights come last, so the buttons now have the sizes that their texts shrink in.
    if (m_ownAxis == kHorizontal && axis == kVertical) {
        ShareButtonTextSizes();
    }
}

/// Texts at the same place in each button, such as their labels, are matched.
void HorizontalOrVerticalLayoutGroup::ShareButtonTextSizes() const {
    std::map<std::string, std::vector<Text*>> texts;
    int buttons = 0;
    for (RectTransform* child : LayoutChildren()) {
        if (child->Owner().GetComponent<Selectable>() != nullptr) {
            ++buttons;
            CollectTexts(*child, "", texts);
        }
    }
    if (buttons < 2) {
        return;
    }
    for (const std::vector<Text*>& same : texts | std::views::values) {
        float smallest = std::numeric_limits<float>::max();
        for (Text* text : same) {
            // The old limit must go before measuring, or texts could never grow again when their
            // buttons do.
            text->SetLargestShownSize(0);
            smallest = std::min(smallest, text->ShownFontSize());
        }
        for (Text* text : same) {
            // Sizes of 48 and 42.4 both become 42.4. A text without a counterpart in another place
            // of the same path keeps no limit.
            text->SetLargestShownSize(same.size() > 1 ? smallest : 0);
        }
    }
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) const {
    if (axis != m_ownAxis) {
        SetChildrenAcross(axis);
        return;
    }
    const float size = GetRectTransform().Size()[axis];
    const LayoutSizes total = CalcAlongAxis(axis);
    const float surplus = std::max(size - total.preferred, 0.0f);
    // Tells how far between minimum and preferred the children can be: totals of 100 and 200 in a
    // size of 150 give 0.5. The padding and gaps are in both totals, so they compare directly with
    // the full size.
    const float towardsPreferred = InverseLerp(total.min, total.preferred, size);
    // A surplus of 100 with shares of 1 and 3 makes 25 a share, so the children gain 25 and 75.
    const float perShare = total.flexible > 0 ? surplus / total.flexible : 0;

    // Alignment matters only when room is left that no child takes. The padding is subtracted
    // because GetStartOffset adds it again.
    float position = total.flexible == 0 && surplus > 0 ? GetStartOffset(axis, total.preferred - Padding().Total(axis))
                                                        : StartPadding(axis);
    for (RectTransform* child : LayoutChildren()) {
        const LayoutSizes sizes = GetChildSizes(*child, axis);
        const float room = Lerp(sizes.min, sizes.preferred, towardsPreferred) + sizes.flexible * perShare;
        PlaceChild(*child, axis, position, room);
        // Advances by the room and not by the child's size, which may be smaller when the group
        // does not control it.
        position += room + m_spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAcross(int axis) const {
    const float size = GetRectTransform().Size()[axis];
    for (RectTransform* child : LayoutChildren()) {
        const LayoutSizes sizes = GetChildSizes(*child, axis);
        const float largest = sizes.flexible > 0 ? size : sizes.preferred;
        // The minimum wins over the padding. In a size of 100 with paddings of 10 and 10, a child
        // with minimum 90 and preferred 120 gets 90, and centred it starts at 5.
        const float room = std::max(sizes.min, std::min(size - Padding().Total(axis), largest));
        PlaceChild(*child, axis, GetStartOffset(axis, room), room);
    }
}

void HorizontalOrVerticalLayoutGroup::PlaceChild(RectTransform& child, int axis, float position, float room) const {
    const float size = m_childControl[axis] ? room : child.Size()[axis];
    // An uncontrolled child is aligned within its room: a size of 80 in a room of 120 moves by 20
    // when centred. A controlled one fills the room and does not move.
    SetChildAlongAxis(child, axis, position + (room - size) * GetAlignmentOnAxis(axis), size);
}

LayoutSizes GridLayoutGroup::GetLayoutSizes(int axis) const {
    const int cells = CountCells(Support::Count(LayoutChildren()))[axis];
    // Without fixed counts the grid can wrap down to a single column, so its minimum width is one
    // cell while its preferred width is that of the present columns.
    const bool canWrap = axis == kHorizontal && m_columns <= 0 && m_rows <= 0;
    const float padding = Padding().Total(axis);
    return {padding + Extent(axis, canWrap ? std::min(cells, 1) : cells), padding + Extent(axis, cells), 0};
}

void GridLayoutGroup::ApplyLayout(int axis) {
    const std::vector<RectTransform*> children = LayoutChildren();
    const int count = Support::Count(children);
    const Vector2Int cells = CountCells(count);
    for (int i = 0; i < count; ++i) {
        // Without children the column count is 0, but then the loop does not run and nothing is
        // divided by it.
        const Vector2Int cell(i % cells.x, i / cells.x);
        // The last row may be shorter and is aligned by its own length: 5 children in 3 columns
        // leave 2 there.
        const int inLine = axis == kHorizontal ? std::min(cells.x, count - cell.y * cells.x) : cells.y;
        const float offset = static_cast<float>(cell[axis]) * (m_cellSize[axis] + m_spacing[axis]);
        SetChildAlongAxis(*children[i], axis, GetStartOffset(axis, Extent(axis, inLine)) + offset, m_cellSize[axis]);
    }
}

void GridLayoutGroup::Describe(Fields& fields) {
    LayoutGroup::Describe(fields);
    fields("cellSize", m_cellSize);
    fields("spacing", m_spacing);
    fields("columns", m_columns);
    fields("rows", m_rows);
}

Vector2Int GridLayoutGroup::CountCells(int children) const {
    if (children == 0) {
        return {};
    }
    int columns = m_columns;
    if (columns <= 0 && m_rows > 0) {
        // Rounds up, so the row count is an upper bound: 5 children with 4 rows give 2 columns,
        // and thus 3 rows. A column count above 0 takes precedence over it.
        columns = (children - 1) / m_rows + 1;
    } else if (columns <= 0) {
        // The last cell needs no spacing after it, so one is added before dividing: a room of 320
        // with cells of 100 and a spacing of 10 gives 330 / 110 = 3. The small addition below
        // keeps rounding from losing a column that just fits.
        const float room = GetRectTransform().Size().x - Padding().Total(kHorizontal) + m_spacing.x;
        columns = Support::FloorToInt((room + 0.01f) / std::max(m_cellSize.x + m_spacing.x, 1.0f));
    }
    // At least one column remains in a rectangle narrower than a cell. The upper bound is valid
    // because zero children have returned above.
    columns = std::clamp(columns, 1, children);
    return {columns, (children - 1) / columns + 1};
}

float GridLayoutGroup::Extent(int axis, int cells) const {
    // Three cells of 100 with a spacing of 10 take 3 * 110 - 10 = 320. No cells take 0 and not a
    // negative spacing.
    return cells > 0 ? static_cast<float>(cells) * (m_cellSize[axis] + m_spacing[axis]) - m_spacing[axis] : 0;
}

} // namespace Host
