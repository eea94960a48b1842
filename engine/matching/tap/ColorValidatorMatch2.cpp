/*
 * Puts a trial colour on a cell's piece, searches for the group that would form there, and checks
 * the answer against what the caller allows or forces.
 */
#include "engine/matching/tap/ColorValidatorMatch2.h"

#include "engine/board/ISlot.h"
#include "engine/matching/ColorGroup.h"

namespace Vesk::Matches {

namespace {

bool WillHaveColorGroupOnSlot(ISlot& slot, int color) {
    if (slot.PieceType() == nullptr) {
        return false;
    }
    const TrialColor trial(*slot.GetPiece(), color);
    return ColorGroupFinder::FindGroupAt(&slot).Size() > 1;
}

} // namespace

bool ColorValidatorMatch2::IsColorValidForSlot(ISlot& slot, int color, AvailableMatches availableMatches) {
    // Allow skips the trial. Force needs a group of at least two, and any other value needs there
    // to be none.
    return availableMatches == AvailableMatches::Allow ||
           WillHaveColorGroupOnSlot(slot, color) == (availableMatches == AvailableMatches::Force);
}

} // namespace Vesk::Matches
