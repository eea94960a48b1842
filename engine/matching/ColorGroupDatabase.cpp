/*
 * Keeps the board's colour groups and, for each cell, a cached pointer to its group. A cell that
 * settles has stale groups dissolved, is flooded anew, and the result is merged with the groups it
 * overlaps; a cell that destabilizes has its group dissolved and the members settled again.
 * Staleness is noticed only on such lookups, not when a piece changes. The cached pointers do not
 * own their groups, so whatever changes the list must also update the entries.
 */
#include "engine/matching/ColorGroupDatabase.h"

#include "engine/board/Board.h"
#include "engine/events/MatchEvents.h"
#include "support/Algorithms.h"

#include <algorithm>

namespace Vesk::Matches {

namespace {

// Needs at least one member, which holds because only groups of two or more are stored. Colours 3,
// 3, 1 are outdated, but a group whose members all went from 3 to 1 still counts as sound.
bool IsOutdated(const ColorGroup& group) {
    const int color = (*group.begin())->Color();
    return std::ranges::any_of(
        group, [color](const ISlot* slot) { return slot->Color() != color || !slot->CanBeAddedToColorGroups(); });
}

} // namespace

ColorGroupDatabase::ColorGroupDatabase(Board& board, Events::MatchEvents& events)
    : m_board(board), m_events(events), m_size(board.GetBoardModel().Size()),
      m_entries(static_cast<std::size_t>(m_size.x * m_size.y)) {
    m_events.Board.PiecesInitialized.Add(this, &ColorGroupDatabase::OnBoardPiecesInitialized);
    m_events.Level.Reshuffled.Add(this, &ColorGroupDatabase::OnReshuffleMade);
}

// Call this before destruction, since both events hold this object's address.
void ColorGroupDatabase::UnsuscribeEvents() {
    m_events.Board.PiecesInitialized.Remove(this, &ColorGroupDatabase::OnBoardPiecesInitialized);
    m_events.Level.Reshuffled.Remove(this, &ColorGroupDatabase::OnReshuffleMade);
}

int ColorGroupDatabase::GetColorGroupIndexAt(const ISlot* slot) const {
    for (int index = 0; slot != nullptr && index < Support::Count(m_colorGroups); ++index) {
        if (m_colorGroups[index]->Contains(*slot)) {
            return index;
        }
    }
    return -1;
}

ColorGroup* ColorGroupDatabase::GroupAt(const ISlot* slot) {
    if (slot == nullptr) {
        return nullptr;
    }
    Entry* entry = EntryAt(slot->Coords());
    if (entry == nullptr) {
        return FindGroupOf(*slot);
    }
    // A mismatch means that the entry is blank or was written for another cell, so the list is
    // searched once and the answer kept. A null group is an answer too, which is why new groups
    // must be claimed.
    if (entry->slot != slot) {
        *entry = {slot, FindGroupOf(*slot)};
    }
    return entry->group;
}

ColorGroup* ColorGroupDatabase::FindGroupOf(const ISlot& slot) const {
    const int index = GetColorGroupIndexAt(&slot);
    return index >= 0 ? m_colorGroups[index].get() : nullptr;
}

ColorGroupDatabase::Entry* ColorGroupDatabase::EntryAt(Vector2Int coords) {
    const bool isInside = coords.x >= 0 && coords.y >= 0 && coords.x < m_size.x && coords.y < m_size.y;
    // Entries run column by column: on a board 9 cells high, (2, 3) is at 2 * 9 + 3 = 21.
    return isInside ? &m_entries[static_cast<std::size_t>(coords.x * m_size.y + coords.y)] : nullptr;
}

void ColorGroupDatabase::Note(const ISlot& slot, ColorGroup* group) {
    if (Entry* entry = EntryAt(slot.Coords())) {
        *entry = {&slot, group};
    }
}

// The group must be in the list, since the search result is dereferenced unchecked.
const std::shared_ptr<ColorGroup>& ColorGroupDatabase::Owner(const ColorGroup& group) const {
    return *std::ranges::find(m_colorGroups, &group, &std::shared_ptr<ColorGroup>::get);
}

// Not a plain read: it may dissolve stale groups and so raise events. The result shares ownership
// and outlives the group's place in the list.
std::shared_ptr<const ColorGroup> ColorGroupDatabase::GetColorGroupAt(const ISlot* slot) {
    const ColorGroup* group = DissolveOutdatedGroupsAt(slot);
    return group != nullptr ? Owner(*group) : nullptr;
}

void ColorGroupDatabase::OnSlotStabilized(ISlot* slot) {
    // The group last found sound. Nothing changes until a group is dissolved, so the members that share it need not
    // ask again: most often the cell joins one group, which each member would otherwise check whole.
    const ColorGroup* sound = DissolveOutdatedGroupsAt(slot);
    const ColorGroup found = ColorGroupFinder::FindGroupAt(slot);
    // A lone cell is not stored as a group. A null slot gives an empty one and ends here too, so
    // listeners can receive a null cell.
    if (found.Size() < 2) {
        SlotRemovedFromColorGroup.Raise(slot, nullptr);
        return;
    }
    for (const ISlot* member : found) {
        if (GroupAt(member) != sound) {
            sound = DissolveOutdatedGroupsAt(member);
        }
    }
    Merge(found);
    SlotGoingToBeAddedToColorGroup.Raise(slot, &found);
}

void ColorGroupDatabase::Merge(const ColorGroup& found) {
    // The groups that share a cell with the one found.
    std::vector<ColorGroup*>& overlapping = m_overlapping;
    overlapping.clear();
    for (const ISlot* member : found) {
        if (ColorGroup* group = GroupAt(member); group != nullptr && !Support::Contains(overlapping, group)) {
            overlapping.push_back(group);
        }
    }
    if (overlapping.empty()) {
        Claim(*m_colorGroups.emplace_back(
            std::allocate_shared<ColorGroup>(Support::RecyclingAllocator<ColorGroup>(), found)));
        return;
    }
    // Most often the cell joins, or settles again in, one group: nothing is then left to join or drop.
    if (overlapping.size() == 1) {
        overlapping.front()->Add(found);
        Claim(*overlapping.front());
        return;
    }
    const auto overlaps = [&](const auto& group) { return Support::Contains(overlapping, group.get()); };
    // The oldest group absorbs the rest and keeps its address and place. If groups 1 and 4
    // overlap, 4 flows into 1 and is then erased. Claim must follow, because entries of the
    // absorbed members still point to the erased group.
    const auto oldest = std::ranges::find_if(m_colorGroups, overlaps);
    ColorGroup& merged = **oldest;
    // A group that meets the others only in a falling piece has members that the fill did not reach.
    for (const auto& group : std::ranges::subrange(oldest + 1, m_colorGroups.end())) {
        if (overlaps(group) && !found.Contains(*group)) {
            merged.Add(*group);
        }
    }
    merged.Add(found);
    m_colorGroups.erase(std::remove_if(oldest + 1, m_colorGroups.end(), overlaps), m_colorGroups.end());
    Claim(merged);
}

void ColorGroupDatabase::Claim(ColorGroup& group) {
    for (const ISlot* member : group) {
        Note(*member, &group);
    }
}

void ColorGroupDatabase::OnSlotDestabilized(ISlot* slot) {
    if (const ColorGroup* group = GroupAt(slot)) {
        Dissolve(*group);
    }
}

void ColorGroupDatabase::Dissolve(const ColorGroup& dissolved) {
    const auto owner = std::ranges::find(m_colorGroups, &dissolved, &std::shared_ptr<ColorGroup>::get);
    // This copy of the shared pointer keeps the group alive after the erase, for the loops and the
    // listeners below.
    const auto group = *owner;
    m_colorGroups.erase(owner);
    for (const ISlot* member : *group) {
        // Entries are blanked before any event, so a listener that looks up a member does not meet
        // the dissolved group.
        Note(*member, nullptr);
    }
    for (ISlot* member : *group) {
        SlotRemovedFromColorGroup.Raise(member, group.get());
    }
    // Members settle only after all removals are announced. If the middle of a line of five
    // changed colour, the first cell forms a pair with the second, the middle stays alone, and the
    // fourth pairs with the fifth.
    for (ISlot* member : *group) {
        OnSlotStabilized(member);
    }
}

ColorGroup* ColorGroupDatabase::DissolveOutdatedGroupsAt(const ISlot* slot) {
    ColorGroup* group = GroupAt(slot);
    // Dissolving settles the cell again and may put it in another group, so the lookup repeats
    // until that group is sound or there is none.
    for (; group != nullptr && IsOutdated(*group); group = GroupAt(slot)) {
        Dissolve(*group);
    }
    return group;
}

void ColorGroupDatabase::ClearGroups() {
    m_colorGroups.clear();
    // The entries point to groups just released, so they must be reset together with the list. No
    // removal is announced here.
    std::ranges::fill(m_entries, Entry());
}

void ColorGroupDatabase::OnBoardPiecesInitialized() {
    ClearGroups();
    for (ISlot* slotOrHole : m_board.GetBoardModel()) {
        OnSlotStabilized(slotOrHole);
    }
}

void ColorGroupDatabase::OnReshuffleMade() {
    ClearGroups();
    for (ISlot* slot : m_board.GetBoardModel().Slots()) {
        OnSlotStabilized(slot);
    }
}

} // namespace Vesk::Matches
