/*
 * Gathers the touching specials around a cell and picks the pair among them with the heaviest
 * combination. The constructor loads the types that occur in the combinations table, and the
 * search spreads only through pieces of those types. The group it returns is the input for the
 * choice of the pair.
 */
#include "engine/matching/tap/CombinationGroupFinder.h"

#include "engine/board/IPiece.h"
#include "engine/board/ISlot.h"
#include "engine/data/MatchData.h"
#include "engine/matching/SpecialCombinationsFactory.h"
#include "host/assets/Resources.h"
#include "support/Algorithms.h"

namespace Vesk::Matches {

CombinationGroupFinder::CombinationGroupFinder() {
    LoadCombinableElements();
}

void CombinationGroupFinder::LoadCombinableElements() {
    if (const auto table = Host::GetResources().Load<Data::CombinationsData>("Combinations/Combinations")) {
        for (const Data::CombinationData& entry : table->Combinations()) {
            // Both sides of an entry go in, so a type may be listed several times. That does no
            // harm, as the list only answers whether a type is in it.
            m_combinableElements.insert(m_combinableElements.end(), {entry.FirstType(), entry.SecondType()});
        }
    }
}

ColorGroup CombinationGroupFinder::FindGroupAt(ISlot& slot) const {
    ColorGroup group;
    AddGroupNeighbors(slot, group);
    return group;
}

void CombinationGroupFinder::AddGroupNeighbors(ISlot& slot, ColorGroup& group) const {
    if (!slot.IsActive() || slot.PieceType() == nullptr || slot.GetPiece()->WillBeDestroyed() ||
        !Support::Contains(m_combinableElements, slot.PieceType())) {
        return;
    }
    group.Add(slot);
    // A falling piece joins the group but does not spread it, so what lies behind it is reached
    // only by another way round.
    if (slot.GetPiece()->IsFalling()) {
        return;
    }
    for (const Direction direction : kStraightDirections) {
        // The check for members already in the group ends the recursion, since neighbours lead
        // back to each other.
        if (ISlot* neighbor = slot.GetNeighbor(direction); neighbor != nullptr && !group.Contains(*neighbor)) {
            AddGroupNeighbors(*neighbor, group);
        }
    }
}

std::optional<CombinationGroupFinder::Combination>
CombinationGroupFinder::FindBestCombination(const ColorGroup& foundGroup) {
    std::optional<Combination> best;
    for (auto first = foundGroup.begin(); first != foundGroup.end(); ++first) {
        // Starting after the first member tries each pair once, in group order. The two need not
        // touch: in a row A, B, C, the pair A and C counts too.
        for (auto second = first + 1; second != foundGroup.end(); ++second) {
            const auto* result =
                SpecialCombinationsFactory::GetCombination((*first)->PieceType(), (*second)->PieceType());
            if (result != nullptr && (!best || result->Weight() > best->result->Weight())) {
                best = Combination{(*first)->GetPiece(), (*second)->GetPiece(), result};
            }
        }
    }
    return best;
}

} // namespace Vesk::Matches
