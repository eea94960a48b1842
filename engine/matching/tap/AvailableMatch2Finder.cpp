/*
 * Tells whether a board played by tapping still offers a move: a combination, a colour group, or a
 * special that can be activated alone. Slots are tried in turn, and the first hit ends the search.
 * Swaps never yield a match here.
 */
#include "engine/matching/tap/AvailableMatch2Finder.h"

#include "engine/board/Board.h"
#include "engine/board/IPiece.h"
#include "engine/data/PieceTypeData.h"
#include "engine/matching/ColorGroupDatabase.h"

#include <algorithm>

namespace Vesk::Matches {

namespace {

bool HasActivableStandaloneSpecialPiece(const ISlot& slot) {
    return slot.IsActive() && slot.PieceType() != nullptr && slot.PieceType()->ActivateOnDoubleTap() &&
           slot.GetPiece()->CanBeSwapped();
}

} // namespace

bool AvailableMatch2Finder::HasAvailableMatches(bool searchNewColorGroups) {
    return std::ranges::any_of(m_board->GetBoardModel().Slots(), [&](ISlot* slot) {
        return CombinationGroupFinder::FindBestCombination(m_combinationGroupFinder.FindGroupAt(*slot)) ||
               HasColorGroupOnSlot(*slot, searchNewColorGroups) || HasActivableStandaloneSpecialPiece(*slot);
    });
}

bool AvailableMatch2Finder::HasColorGroupOnSlot(ISlot& slot, bool searchNewColorGroups) const {
    // A new search wants at least two pieces in the group; otherwise the answer is only as current
    // as the database.
    return searchNewColorGroups ? ColorGroupFinder::FindGroupAt(&slot).Size() > 1
                                : m_colorGroupDatabase->GetColorGroupAt(&slot) != nullptr;
}

bool AvailableMatch2Finder::WillCreateMatchBySwapping(ISlot&, ISlot&, SlotList& matchedSlots) {
    // Emptied all the same, so that no earlier result stays in the caller's list.
    matchedSlots.clear();
    return false;
}

} // namespace Vesk::Matches
