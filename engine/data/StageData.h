#pragma once

#include "engine/data/SlotData.h"

namespace Vesk::Data {

/// A part of a level: the cells that are in play and the goals that end it.
class StageData {
public:
    struct Boundary {
        int minX = 0, maxX = 0, minY = 0, maxY = 0;

        bool operator==(const Boundary&) const = default;
    };

    StageData() = default;
    explicit StageData(const std::vector<Vector2Int>& cells, std::vector<GoalData> goals = {});

    [[nodiscard]] const std::vector<GoalData>& Goals() const { return m_goals; }
    void SetGoals(std::vector<GoalData> value) { m_goals = std::move(value); }
    [[nodiscard]] const std::vector<SlotData>& Slots() const { return m_slotData; }
    void SetSlots(std::vector<SlotData> value) { m_slotData = std::move(value); }

    [[nodiscard]] bool IsFollowCamera() const;
    [[nodiscard]] bool BelongsToStage(Vector2Int coords) const;
    /// `count` plus the stage's cells that follow `origin` without a gap. None follow unless it is a single direction.
    [[nodiscard]] int CountSlotsInDirection(Vector2Int origin, Direction direction, int count = 0) const;
    /// All zero without cells.
    [[nodiscard]] Boundary GetBoundaries() const;

    void Describe(Host::Fields& fields);

private:
    std::vector<GoalData> m_goals;
    std::vector<SlotData> m_slotData;
};

} // namespace Vesk::Data
