/*
 * Gathers connected cells of one colour by a recursive flood fill and keeps them in the order of
 * joining. A second list holds the members that could not expand when last added: the fill takes
 * them in but does not go past them. That list must stay a subset of the members, so adding,
 * removing and clearing handle both.
 */
#include "engine/matching/ColorGroup.h"

#include "engine/board/ISlot.h"
#include "support/Algorithms.h"

#include <algorithm>

namespace Vesk::Matches {

namespace {

/// Room for a line of five and then some, so that a group grows without moving.
constexpr std::size_t kUsualMost = 8;

} // namespace

void ColorGroup::Add(ISlot& slot) {
    const bool canExpand = slot.CanExpandColorGroups();
    if (m_slots.capacity() == 0) {
        m_slots.reserve(kUsualMost);
    }
    if (!Contains(slot)) {
        m_slots.push_back(&slot);
        if (!canExpand) {
            m_unexpandedSlots.push_back(&slot);
        }
    } else if (canExpand) {
        // The member could not expand when it was first added and now can, so it stops waiting.
        // Its place in the order stays the same.
        Support::RemoveFirst(m_unexpandedSlots, &slot);
    }
}

void ColorGroup::Fill(ISlot& slot, int color) {
    if (m_slots.capacity() == 0) {
        m_slots.reserve(kUsualMost);
    }
    // There is no check for duplicates, so the caller must rule them out, as the loop below and
    // FindGroupAt do. Joining before the neighbours are visited keeps the recursion from coming
    // back to this cell.
    m_slots.push_back(&slot);
    if (!slot.CanExpandColorGroups()) {
        m_unexpandedSlots.push_back(&slot);
        return;
    }
    for (const Direction direction : kStraightDirections) {
        ISlot* neighbor = slot.GetNeighbor(direction);
        if (neighbor != nullptr && neighbor->Color() == color && !Contains(*neighbor) &&
            neighbor->CanBeAddedToColorGroups()) {
            Fill(*neighbor, color);
        }
    }
}

void ColorGroup::Add(const ColorGroup& slots) {
    for (ISlot* slot : slots) {
        Add(*slot);
    }
}

bool ColorGroup::Remove(const ISlot& slot) {
    Support::RemoveFirst(m_unexpandedSlots, &slot);
    return Support::RemoveFirst(m_slots, &slot);
}

void ColorGroup::Clear() {
    m_slots.clear();
    m_unexpandedSlots.clear();
}

bool ColorGroup::Contains(const ColorGroup& other) const {
    return std::ranges::all_of(other, [this](const ISlot* slot) { return Contains(*slot); });
}

bool ColorGroup::Overlaps(const ColorGroup& other) const {
    return std::ranges::any_of(other, [this](const ISlot* slot) { return Contains(*slot); });
}

std::vector<Vector2Int> ColorGroup::GetCoordsList() const {
    std::vector<Vector2Int> coords(m_slots.size());
    std::ranges::transform(m_slots, coords.begin(), &ISlot::Coords);
    return coords;
}

ColorGroup ColorGroupFinder::FindGroupAt(ISlot* slot) {
    ColorGroup group;
    FindGroupAt(slot, group);
    return group;
}

void ColorGroupFinder::FindGroupAt(ISlot* slot, ColorGroup& group) {
    // Clearing comes first, so a null or unsuitable cell leaves an empty group and not the
    // previous result.
    group.Clear();
    if (slot != nullptr && slot->CanBeAddedToColorGroups()) {
        group.Fill(*slot, slot->Color());
    }
}

} // namespace Vesk::Matches
