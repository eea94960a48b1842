#pragma once

#include "engine/board/BoardStrategies.h"
#include "engine/matching/tap/CombinationGroupFinder.h"

namespace Vesk::Matches {

/// Tells whether the tap board offers a tap. It has no swaps, and suggests no moves.
class AvailableMatch2Finder final : public IAvailableMatchFinder {
public:
    void Initialize(Board& board) override { m_board = &board; }
    void Initialize(IColorGroupDatabase& colorGroupDatabase) override { m_colorGroupDatabase = &colorGroupDatabase; }

    std::vector<AvailableMatch> GetAvailableMatches() override { return {}; }
    SlotList GetSlotsWithAvailableMatches() override { return {}; }
    /// With `searchNewColorGroups` it reads the board instead of the database, which a reshuffle has outdated.
    bool HasAvailableMatches(bool searchNewColorGroups) override;
    bool WillCreateMatchBySwapping(ISlot& origin, ISlot& destination, SlotList& matchedSlots) override;

private:
    [[nodiscard]] bool HasColorGroupOnSlot(ISlot& slot, bool searchNewColorGroups) const;

    Board* m_board = nullptr;
    IColorGroupDatabase* m_colorGroupDatabase = nullptr;
    CombinationGroupFinder m_combinationGroupFinder;
};

} // namespace Vesk::Matches
