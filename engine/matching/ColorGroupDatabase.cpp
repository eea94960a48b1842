#include "engine/matching/ColorGroupDatabase.h"

#include "engine/board/Board.h"
#include "engine/events/MatchEvents.h"
#include "support/Algorithms.h"

#include <algorithm>

namespace Vesk::Matches {

namespace {

bool IsOutdated(const ColorGroup& group) {
    const int color = (*group.begin())->Color();
    return std::ranges::any_of(
        group, [color](const ISlot* slot) { return slot->Color() != color || !slot->CanBeAddedToColorGroups(); });
}

} // namespace

ColorGroupDatabase::ColorGroupDatabase(Board& board, Events::MatchEvents& events) : m_board(board), m_events(events) {
    m_events.Board.PiecesInitialized.Add(this, &ColorGroupDatabase::OnBoardPiecesInitialized);
    m_events.Level.Reshuffled.Add(this, &ColorGroupDatabase::OnReshuffleMade);
}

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

std::shared_ptr<const ColorGroup> ColorGroupDatabase::GetColorGroupAt(const ISlot* slot) {
    const int index = DissolveOutdatedGroupsAt(slot);
    return index >= 0 ? m_colorGroups[index] : nullptr;
}

void ColorGroupDatabase::OnSlotStabilized(ISlot* slot) {
    DissolveOutdatedGroupsAt(slot);
    const ColorGroup found = ColorGroupFinder::FindGroupAt(slot);
    if (found.Size() < 2) {
        SlotRemovedFromColorGroup.Raise(slot, nullptr);
        return;
    }
    for (const ISlot* member : found) {
        DissolveOutdatedGroupsAt(member);
    }
    Merge(found);
    SlotGoingToBeAddedToColorGroup.Raise(slot, &found);
}

void ColorGroupDatabase::Merge(const ColorGroup& found) {
    const auto overlaps = [&](const auto& group) { return group->Overlaps(found); };
    const auto oldest = std::ranges::find_if(m_colorGroups, overlaps);
    if (oldest == m_colorGroups.end()) {
        m_colorGroups.push_back(std::make_shared<ColorGroup>(found));
        return;
    }
    // A group that meets the others only in a falling piece has members that the fill did not reach.
    for (const auto& group : std::ranges::subrange(oldest + 1, m_colorGroups.end())) {
        if (overlaps(group) && !found.Contains(*group)) {
            (*oldest)->Add(*group);
        }
    }
    (*oldest)->Add(found);
    m_colorGroups.erase(std::remove_if(oldest + 1, m_colorGroups.end(), overlaps), m_colorGroups.end());
}

void ColorGroupDatabase::OnSlotDestabilized(ISlot* slot) {
    if (const int index = GetColorGroupIndexAt(slot); index >= 0) {
        Dissolve(index);
    }
}

void ColorGroupDatabase::Dissolve(int index) {
    const auto group = m_colorGroups[index];
    m_colorGroups.erase(m_colorGroups.begin() + index);
    for (ISlot* member : *group) {
        SlotRemovedFromColorGroup.Raise(member, group.get());
    }
    for (ISlot* member : *group) {
        OnSlotStabilized(member);
    }
}

int ColorGroupDatabase::DissolveOutdatedGroupsAt(const ISlot* slot) {
    int index = GetColorGroupIndexAt(slot);
    for (; index >= 0 && IsOutdated(*m_colorGroups[index]); index = GetColorGroupIndexAt(slot)) {
        Dissolve(index);
    }
    return index;
}

void ColorGroupDatabase::OnBoardPiecesInitialized() {
    m_colorGroups.clear();
    for (ISlot* slotOrHole : m_board.GetBoardModel()) {
        OnSlotStabilized(slotOrHole);
    }
}

void ColorGroupDatabase::OnReshuffleMade() {
    m_colorGroups.clear();
    for (ISlot* slot : m_board.GetBoardModel().Slots()) {
        OnSlotStabilized(slot);
    }
}

} // namespace Vesk::Matches
