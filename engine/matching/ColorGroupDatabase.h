#pragma once

#include "engine/matching/ColorGroup.h"
#include "support/Event.h"

namespace Vesk::Matches {

/// The groups of two or more cells on one board, kept up cell by cell so that no step has to scan the board.
class IColorGroupDatabase : public virtual Support::Object {
public:
    /// Carries the group that was just found, even when it was merged into an older one. The list is up to date.
    Support::Event<ISlot*, const ColorGroup*> SlotGoingToBeAddedToColorGroup;
    /// The group is null for a cell that settles alone, and the cell too for a hole in a new board.
    Support::Event<ISlot*, const ColorGroup*> SlotRemovedFromColorGroup;

    /// Null when the cell is in no group.
    [[nodiscard]] virtual std::shared_ptr<const ColorGroup> GetColorGroupAt(const ISlot* slot) = 0;
    virtual void OnSlotStabilized(ISlot* slot) = 0;
    virtual void OnSlotDestabilized(ISlot* slot) = 0;
    virtual void OnBoardPiecesInitialized() = 0;
    virtual void OnReshuffleMade() = 0;
    virtual void UnsuscribeEvents() = 0;
};

/// Rebuilds itself after a fill or a reshuffle; its owner tells it about single cells.
/// Forced swaps, recolouring and replacement change a cell without notice, so a group is checked before it is used.
class ColorGroupDatabase final : public IColorGroupDatabase {
public:
    ColorGroupDatabase(Board& board, Events::MatchEvents& events);

    /// Oldest first.
    [[nodiscard]] const std::vector<std::shared_ptr<ColorGroup>>& ColorGroups() const { return m_colorGroups; }
    /// -1 when the cell is in no group.
    [[nodiscard]] int GetColorGroupIndexAt(const ISlot* slot) const;

    [[nodiscard]] std::shared_ptr<const ColorGroup> GetColorGroupAt(const ISlot* slot) override;
    void OnSlotStabilized(ISlot* slot) override;
    void OnSlotDestabilized(ISlot* slot) override;
    void OnBoardPiecesInitialized() override;
    void OnReshuffleMade() override;
    void UnsuscribeEvents() override;

private:
    void Merge(const ColorGroup& found);
    /// Drops a group, and finds the groups of its members anew.
    void Dissolve(int index);
    /// Answers the index of the group that is then left at the cell, as `GetColorGroupIndexAt` would.
    int DissolveOutdatedGroupsAt(const ISlot* slot);

    Board& m_board;
    Events::MatchEvents& m_events;
    std::vector<std::shared_ptr<ColorGroup>> m_colorGroups;
};

} // namespace Vesk::Matches
