/*
 * Turns a list of blocker kinds into sets of layers and answers from them whether a cell is
 * hidden. Hides looks at the cell as it is now, while MayBeLiftedBy is a quick filter that tells
 * whether asking again is worthwhile.
 */
#include "engine/modifiers/reveal/Cover.h"

#include "engine/board/Board.h"
#include "engine/board/IBlocker.h"

namespace Vesk::Modifiers {

Cover::Cover(const Data::Blocker::BlockerTypeDataList& kinds, const Board& board) {
    for (const auto& kind : kinds) {
        // Empty entries are skipped. If none remain, Hides is false for every cell and
        // MayBeLiftedBy is false too.
        if (kind) {
            const BlockerSet* set = board.GetBlockerSetForType(*kind);
            m_sets.push_back(set != nullptr ? *set : BlockerSet{kind.get()});
        }
    }
}

bool Cover::Hides(const ISlot& slot) const {
    return std::ranges::any_of(m_sets,
                               [&](const BlockerSet& set) { return Board::GetBlockerInSlot(&slot, set) != nullptr; });
}

bool Cover::MayBeLiftedBy(const IBlocker& destroyed, bool isGrowing) const {
    // A board that is torn down removes its blockers too.
    return !m_sets.empty() && !isGrowing && destroyed.Type().ReplacementBlocker() == nullptr &&
           !destroyed.GetBoard().IsDestroyed();
}

void Cover::StirFirstLayers(const ISlot& slot) const {
    for (const BlockerSet& set : m_sets) {
        if (IBlocker* blocker = Board::GetBlockerInSlot(&slot, set)) {
            blocker->PlayRevealAnimation();
        }
    }
}

void Cover::StirAllLayers(const ISlot& slot) const {
    // Goes through the kinds of all sets one by one, where StirFirstLayers asks for one blocker
    // per set.
    for (const auto* kind : m_sets | std::views::join) {
        if (IBlocker* blocker = slot.GetBlockerOfType(kind)) {
            blocker->PlayRevealAnimation();
        }
    }
}

} // namespace Vesk::Modifiers
