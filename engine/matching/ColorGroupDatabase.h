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
    /// What is known of a cell's group, kept at its position. It tells of that cell alone: a cell of another board,
    /// whose routines may outlive it, can come to the same position.
    struct Entry {
        const ISlot* slot = nullptr;
        ColorGroup* group = nullptr;
    };

    void Merge(const ColorGroup& found);
    /// Notes the group as that of each of its members.
    void Claim(ColorGroup& group);
    /// Drops a group, and finds the groups of its members anew.
    void Dissolve(const ColorGroup& group);
    /// Answers the group that is then left at the cell, as `GetColorGroupAt` would.
    ColorGroup* DissolveOutdatedGroupsAt(const ISlot* slot);
    /// Null when the cell is in no group.
    [[nodiscard]] ColorGroup* GroupAt(const ISlot* slot);
    [[nodiscard]] ColorGroup* FindGroupOf(const ISlot& slot) const;
    [[nodiscard]] Entry* EntryAt(Vector2Int coords);
    void Note(const ISlot& slot, ColorGroup* group);
    [[nodiscard]] const std::shared_ptr<ColorGroup>& Owner(const ColorGroup& group) const;
    void ClearGroups();

    Board& m_board;
    Events::MatchEvents& m_events;
    std::vector<std::shared_ptr<ColorGroup>> m_colorGroups;
    /// For each position of the board, in column order. A cell is in one group at most, and the entries spare most
    /// questions about a cell a walk through all the groups.
    Vector2Int m_size;
    std::vector<Entry> m_entries;
    /// The groups that a merge joins, kept so that its memory is used again.
    std::vector<ColorGroup*> m_overlapping;
};

} // namespace Vesk::Matches
