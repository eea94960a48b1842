/*
 * Flattens the exposed segments of a creature one after the other, from the end of the body
 * inwards, before it crawls away. Bare segments are collected by index beforehand; a run takes
 * them over, works out the order and shrinks each view over several frames towards the covered
 * segment where the path starts. The set is emptied by each run, so it has to be filled again for
 * the next.
 */
#include "engine/modifiers/reveal/SpriteShrinker.h"

#include "engine/board/ISlot.h"
#include "engine/view/ITransform.h"
#include "support/Algorithms.h"

namespace Vesk::Modifiers {
namespace {

constexpr float kDefaultSpeed = 0.05f;
constexpr float kSmallestScale = 0.05f;
/// From the centre of a cell to the line against which its segment flattens.
constexpr float kPivotDistance = 0.85f;

int Distance(const ISlot* slot, Vector2Int coords) {
    return DynamicReveal::ManhattanDistance(slot->Coords(), coords);
}

int IndexAt(Vector2Int coords, const SlotList& slots) {
    // Gives the size of the list when the cell is not in it.
    return static_cast<int>(std::ranges::find(slots, coords, &ISlot::Coords) - slots.begin());
}

} // namespace

// The speed has to be positive, or the loop over the scale would never end.
SpriteShrinker::SpriteShrinker(const DynamicReveal& owner, float shrinkSpeed)
    : m_owner(owner), m_shrinkSpeed(shrinkSpeed > 0 ? shrinkSpeed : kDefaultSpeed) {}

Support::Coroutine SpriteShrinker::ShrinkSprites(DynamicReveal::Path solution, SlotList slots) {
    const Vector2Int origin = solution.front();
    const std::vector<int> order = SortSpritesToShrink(origin, slots);
    for (const int index : order) {
        const ISlot& slot = *slots[index];
        const Vector2Int towards = index == order.back() ? origin : GetNextSlot(index, origin, slots).Coords();
        const Direction direction = DynamicReveal::SelectDirection(towards, slot.Coords());
        // The view is asked for in every frame: a creature that is caught meanwhile gives it back to the pool.
        for (float scale = 1; scale >= 0; scale -= m_shrinkSpeed) {
            // Snaps the last sliver to nothing, and the next subtraction then ends the loop. A
            // speed of 0.25 draws 1, 0.75, 0.5, 0.25 and 0.
            scale = scale < kSmallestScale ? 0 : scale;
            ShrinkSprite(direction, m_owner.GetView(slot), scale);
            co_yield {};
        }
        m_owner.GetCover().StirAllLayers(slot);
        if (const ViewRef view = m_owner.GetView(slot)) {
            view->Hide();
        }
        co_yield {};
    }
}

std::vector<int> SpriteShrinker::SortSpritesToShrink(Vector2Int origin, const SlotList& slots) {
    const std::set<int> bare = std::exchange(m_spritesToShrink, {});
    if (bare.empty()) {
        return {};
    }
    // The whole stretch from the end of the body to this segment is pulled in, covered parts
    // included. With five segments, the origin at 1 and only 2 bare, the order is 4, 3, 2; with
    // the origin at 3 and 0 and 1 bare it is 0, 1. If the nearest is the origin itself, the order
    // is empty.
    const int nearest = std::ranges::min(bare, {}, [&](int index) { return Distance(slots[index], origin); });
    const int base = IndexAt(origin, slots);
    std::vector<int> order;
    for (int index = Support::Count(slots) - 1; base < nearest && index >= nearest; --index) {
        order.push_back(index);
    }
    for (int index = 0; nearest < base && index <= nearest; ++index) {
        order.push_back(index);
    }
    return order;
}

const ISlot& SpriteShrinker::GetNextSlot(int index, Vector2Int origin, const SlotList& slots) {
    if (index == 0 || index == Support::Count(slots) - 1) {
        // An end has a single neighbour, so the body needs two segments at least.
        return *slots[index == 0 ? 1 : index - 1];
    }
    // In a bend both may be equally near. Then it follows the body.
    const int inwards = IndexAt(origin, slots) < index ? -1 : 1;
    const ISlot* inner = slots[index + inwards];
    const ISlot* outer = slots[index - inwards];
    return Distance(outer, origin) < Distance(inner, origin) ? *outer : *inner;
}

void SpriteShrinker::ShrinkSprite(Direction direction, ViewRef view, float newScale) {
    if (!view) {
        return;
    }
    // The view moves onto the pivot and the picture back by the same amount, so nothing shifts at
    // full scale. At a scale of 0.5 the centre of the picture lies 0.425 from the centre of the
    // cell, and at 0 it has reached the pivot line.
    const Host::Vector3 pivot = Host::Vector3(AsVector2Int(direction), 0) * kPivotDistance;
    view->SetLocalPosition(pivot);
    if (const ViewRef picture = view->GetChild(0)) {
        picture->SetLocalPosition(-pivot);
    }
    // The scale is set outright and not multiplied, and the other axes keep theirs.
    Host::Vector3 scale = view->Scale();
    (pivot.x != 0 ? scale.x : scale.y) = newScale;
    view->SetScale(scale);
}

} // namespace Vesk::Modifiers
