#pragma once

#include "engine/data/modifiers/CollectorData.h"
#include "engine/goals/Objective.h"

namespace Vesk::Goals {

/// The cells with a collector or, when there are none, those under collecting areas. A null stage is the whole board.
[[nodiscard]] SlotList FindCollectorSlots(const Board& board, const Data::StageData* stage);

/// Counts the pieces of one kind and of exactly one colour that collectors take.
class CollectObjective final : public Objective, public IDistanceObjective {
public:
    /// A counter of 0 sets no limit.
    CollectObjective(Board& board, Data::Modifiers::PieceToCollectData pieceToCollect, int counter,
                     CanUpdate canUpdate);

    /// Aims at what lies in the way of one of the pieces.
    ISlot* GetTargetSlot(Vector2Int origin, int randomOffset, const IsValidSlot& isValid) override;
    [[nodiscard]] ISlot* GetClosestSlotToObjective() const override;
    [[nodiscard]] ISlot* GetFurthestSlotToObjective() const override;

private:
    template <class Better>
    [[nodiscard]] ISlot* BestByDistance(Better isBetter) const;
    void PieceCollected(IPiece& piece);

    Data::Modifiers::PieceToCollectData m_pieceToCollect;
    int m_limit;
};

/// Completes when the spread covers every active cell.
class SpreadObjective final : public CompletenessObjective {
public:
    SpreadObjective(Board& board, CanUpdate canUpdate);

    /// Only an effect that starts on the spread carries it along.
    ISlot* GetTargetSlot(Vector2Int origin, int randomOffset, const IsValidSlot& isValid) override;

private:
    void CountSpreadObjective();
    void ModifierAdded(Modifiers::IModifier& modifier);
};

} // namespace Vesk::Goals
