/*
 * Carries out a tap by trying three actions in turn, and keeps the hints in step with the base
 * resolver's events. Combinations come from touching specials and ignore colour, while group
 * removal uses the colour group that the database holds for the cell. Both hand the affected
 * coordinates to the match activator.
 */
#include "engine/matching/tap/GroupMatchResolver.h"

#include "engine/board/Board.h"
#include "engine/board/IPiece.h"
#include "engine/data/SettingsData.h"
#include "engine/matching/MatchActivator.h"

namespace Vesk::Matches {

namespace {

bool FireLoneSpecial(ISlot& slot) {
    // The type is checked first, because an empty cell has no piece to activate. The result is
    // that of the activation itself.
    return slot.PieceType() != nullptr && slot.PieceType()->ActivateOnDoubleTap() && slot.GetPiece()->Activate(slot);
}

} // namespace

void GroupMatchResolver::Initialize(Board& board, Events::MatchEvents& events) {
    ColorGroupResolver::Initialize(board, events);
    // The hints exist only from here on, so this must run before events are subscribed or
    // unsubscribed, as both use them unchecked. They get their own copy of the finder.
    m_groupMatchHints.emplace(GetColorGroupDatabase(), m_groupMatchFinder, board.GetSettingsData().DefaultPiece());
}

void GroupMatchResolver::SuscribeSlotEvents() {
    ColorGroupResolver::SuscribeSlotEvents();
    m_groupMatchHints->SuscribeHintsEvents();
}

void GroupMatchResolver::UnsuscribeEvents() {
    ColorGroupResolver::UnsuscribeEvents();
    m_groupMatchHints->UnsuscribeHintsEvents();
}

bool GroupMatchResolver::ActivateMatchesOnSlot(ISlot& slot) {
    const auto pin = GetBoard().Pin();
    // The first action that succeeds ends the tap, so a special touching one it can combine with
    // never fires alone.
    return CombineSpecials(slot) || RemoveGroup(slot) || FireLoneSpecial(slot);
}

bool GroupMatchResolver::CombineSpecials(ISlot& slot) {
    const ColorGroup specials = m_combinationGroupFinder.FindGroupAt(slot);
    const auto best = CombinationGroupFinder::FindBestCombination(specials);
    if (best) {
        // All the specials found are handed over, not just the best pair. The pair only supplies
        // the result and the two colours.
        MatchActivator::ReplaceAndActivate(GetBoard(), *best->result, specials.GetCoordsList(), slot.Coords(),
                                           best->piece1->Color(), best->piece2->Color());
    }
    return best.has_value();
}

bool GroupMatchResolver::RemoveGroup(ISlot& slot) {
    const auto group = GetColorGroupDatabase().GetColorGroupAt(&slot);
    const auto match =
        group ? m_groupMatchFinder.FindGroupMatches(*group, slot, GetBoard().GetRandomGenerator()) : std::nullopt;
    if (match) {
        MatchActivator::Activate(GetBoard(), match->ReplacementPiece, match->Coords, match->ReplacementCoords);
    }
    return match.has_value();
}

std::vector<Vector2Int> GroupMatchResolver::FindMatchFromSlot(Board& board, ISlot& slot) {
    const auto group = GetColorGroupDatabase().GetColorGroupAt(&slot);
    // Unlike a tap, this accepts only a fully expanded group.
    if (!group || !group->IsFullyExpanded()) {
        return {};
    }
    return m_groupMatchFinder.FindGroupMatches(*group, slot, board.GetRandomGenerator()).value_or(FoundMatch()).Coords;
}

} // namespace Vesk::Matches
