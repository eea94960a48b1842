#pragma once

#include "engine/goals/Objective.h"
#include "engine/modifiers/CellArea.h"
#include "support/Coroutine.h"

#include <optional>

namespace Vesk::Data::Goals {
class AreaBoundTypeData;
} // namespace Vesk::Data::Goals

namespace Vesk::Goals {

/// Counts the pieces that a tagged goal area asks for, once for each of their cells inside it. When it is complete it
/// may have the area removed, and keeps the player waiting until the others have taken its place.
class AreaBoundObjective final : public CompletenessObjective, public IParentObjective {
public:
    /// Without an area of that tag it never completes.
    AreaBoundObjective(Board& board, const Data::Goals::AreaBoundTypeData& objectiveData, CanUpdate canUpdate);

    [[nodiscard]] bool Covers(Vector2Int coords) const override { return m_area && m_area->Contains(coords); }
    [[nodiscard]] bool IsCompleted() const override { return m_hasCompleted; }
    ISlot* GetTargetSlot(Vector2Int origin, int randomOffset, const IsValidSlot& isValid) override;
    void Dispose() override;

private:
    [[nodiscard]] int CountCellsInside(const ISlot& slot, const IPiece& piece) const;
    void OnInternalObjectiveUpdated(const ISlot& slot, IPiece& piece) override;
    void OnGoalAreasResized();
    void CompleteObjective();
    void OnBoardIdling(bool destabilizedByMovement);
    Support::Coroutine AwaitRedimension();

    const Data::Goals::AreaBoundTypeData& m_objectiveData;
    std::optional<Modifiers::CellArea> m_area;
    std::vector<std::shared_ptr<IObjective>> m_internalObjectives;
    bool m_hasCompleted = false;
};

} // namespace Vesk::Goals
