/*
 * Holds two objectives that follow events of the board: one counts collected pieces, the other
 * measures how far the spread covers the active cells. The first adds up piece by piece and leaves
 * the comparison with the counter to its goal. The second recounts the whole board on each
 * accepted change and raises its own completion. Both also propose cells for effects to aim at,
 * and the collecting one finds the pieces nearest to and furthest from the collectors.
 */
#include "engine/goals/ModifierObjectives.h"

#include "engine/board/Board.h"
#include "engine/board/Extensions.h"
#include "engine/board/IPiece.h"
#include "engine/data/modifiers/SpreadData.h"
#include "engine/events/MatchEvents.h"
#include "engine/modifiers/IModifier.h"
#include "support/Algorithms.h"

namespace Vesk::Goals {

using Modifiers::IModifier;
using Utils::Extensions::Shuffle;

SlotList FindCollectorSlots(const Board& board, const Data::StageData* stage) {
    using namespace Data::Modifiers;
    SlotList slots = board.GetSlotsWithModifier(CollectorTypeData::ModTypeData(), false, stage);
    return slots.empty() ? board.GetSlotsWithAreaModifier(AreaCollectorTypeData::ModTypeData(), false, stage) : slots;
}

// Collecting

CollectObjective::CollectObjective(Board& board, Data::Modifiers::PieceToCollectData pieceToCollect, int counter,
                                   CanUpdate canUpdate)
    : Objective(board, std::move(canUpdate)), m_pieceToCollect(pieceToCollect), m_limit(counter) {
    board.Events().Piece.Collected.Add(this, &CollectObjective::PieceCollected);
}

void CollectObjective::PieceCollected(IPiece& piece) {
    const bool isWanted = piece.Type() == m_pieceToCollect.Type() && piece.Color() == m_pieceToCollect.Color();
    // With a limit of 5, a sixth piece is neither counted nor marked as collected. MayCount comes
    // last, so the gate is asked only about pieces that would otherwise count.
    if (isWanted && (m_limit == 0 || m_currentCount != m_limit) && MayCount()) {
        ++m_currentCount;
        // Marked before the event, so that its listeners already see the piece as collected.
        piece.SetCollectedByObjective(true);
        OnObjectiveUpdated.Raise(*this, &piece);
    }
}

ISlot* CollectObjective::GetTargetSlot(Vector2Int, int, const IsValidSlot& isValid) {
    SlotList pieces = m_board.GetSlotsWithPiece(m_pieceToCollect.Type(), m_pieceToCollect.Color(), true, false, false);
    Shuffle(pieces, m_board.GetRandomGenerator());
    for (ISlot* slot : pieces) {
        // A piece in a cell that cannot apply gravity makes that cell itself the candidate. For
        // others the loop below looks at the neighbours that gravity points to.
        if (!slot->CanApplyGravity()) {
            if (Accepts(isValid, *slot)) {
                return slot;
            }
            continue;
        }
        for (const Direction direction : AsCollection(Intersection(slot->Gravities(), Direction::Straight))) {
            ISlot* next = slot->GetNeighbor(direction);
            if (!isValid || (next != nullptr && isValid(*next))) {
                return next;
            }
        }
    }
    return nullptr;
}

// The test for a null best lets the first usable distance in, as with std::less none would beat
// the initial 0. A distance of -1 is left out, or it would win as the closest. For 4, -1 and 2,
// the closest is 2 and the furthest is 4; among equals the first one found stays.
template <class Better>
ISlot* CollectObjective::BestByDistance(Better isBetter) const {
    const SlotList destinations = FindCollectorSlots(m_board, nullptr);
    ISlot* best = nullptr;
    int bestDistance = 0;
    for (ISlot* slot :
         m_board.GetSlotsWithPiece(m_pieceToCollect.Type(), m_pieceToCollect.Color(), false, true, false)) {
        const int distance = slot->DistanceToSlotFollowingGravity(destinations);
        if (distance != -1 && (best == nullptr || isBetter(distance, bestDistance))) {
            best = slot;
            bestDistance = distance;
        }
    }
    return best;
}

ISlot* CollectObjective::GetClosestSlotToObjective() const {
    return BestByDistance(std::less<>());
}

ISlot* CollectObjective::GetFurthestSlotToObjective() const {
    return BestByDistance(std::greater<>());
}

// Spreading

SpreadObjective::SpreadObjective(Board& board, CanUpdate canUpdate)
    : CompletenessObjective(board, std::move(canUpdate)) {
    // The count must be ready when the constructor ends, because Goal reads Total right after
    // creating the objective.
    CountSpreadObjective();
    board.Events().Modifier.Created.Add(this, &SpreadObjective::ModifierAdded);
}

void SpreadObjective::CountSpreadObjective() {
    const SlotList active = m_board.GetActiveSlots();
    m_totalCount = Support::Count(active);
    m_currentCount = static_cast<int>(std::ranges::count_if(active, &ISlot::IsSpread));
}

void SpreadObjective::ModifierAdded(IModifier& modifier) {
    // While the gate is closed the numbers stay as they were. Nothing is lost by that, since the
    // next accepted spread recounts every active cell.
    if (!MayCount() || modifier.Type().DataType() != typeid(Data::Modifiers::SpreadData)) {
        return;
    }
    CountSpreadObjective();
    OnObjectiveUpdated.Raise(*this, nullptr);
    if (IsCompleted()) {
        OnObjectiveCompleted.Raise(*this);
    }
}

ISlot* SpreadObjective::GetTargetSlot(Vector2Int origin, int randomOffset, const IsValidSlot& isValid) {
    const ISlot* source = m_board.GetSlot(origin);
    if (source == nullptr || !source->IsSpread()) {
        return nullptr;
    }
    SlotList bare = UntargetedSlots(randomOffset);
    std::erase_if(bare, std::mem_fn(&ISlot::IsSpread));
    // The offset is 0 because UntargetedSlots has already applied the random one to the order.
    return FirstValid(bare, 0, isValid);
}

} // namespace Vesk::Goals
