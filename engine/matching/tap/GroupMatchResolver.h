#pragma once

#include "engine/matching/ColorGroupResolver.h"
#include "engine/matching/tap/CombinationGroupFinder.h"
#include "engine/matching/tap/GroupMatchHints.h"

namespace Vesk::Matches {

/// The tap board's resolver. Groups stay on the board until they are tapped.
class GroupMatchResolver final : public ColorGroupResolver {
public:
    void Initialize(Board& board, Events::MatchEvents& events) override;
    void SuscribeSlotEvents() override;
    void UnsuscribeEvents() override;

    /// A tap: it combines touching specials, or else removes the cell's group, or else fires a lone special.
    bool ActivateMatchesOnSlot(ISlot& slot) override;
    /// Draws for the special as a tap would.
    std::vector<Vector2Int> FindMatchFromSlot(Board& board, ISlot& slot) override;

private:
    bool CombineSpecials(ISlot& slot);
    bool RemoveGroup(ISlot& slot);

    CombinationGroupFinder m_combinationGroupFinder;
    GroupMatchFinder m_groupMatchFinder;
    std::optional<GroupMatchHints> m_groupMatchHints;
};

} // namespace Vesk::Matches
