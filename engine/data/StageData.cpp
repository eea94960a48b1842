/*
 * Answers questions about a stage's cells, such as membership, runs in a direction and bounds, by
 * walking its unsorted slot list, and asks its goals whether the camera follows.
 */
#include "engine/data/StageData.h"

#include "host/assets/Fields.h"
#include "support/Algorithms.h"

namespace Vesk::Data {

// Each slot is built from its coordinates only, so its other fields keep their initial values,
// `IsEnabled` being false.
StageData::StageData(const std::vector<Vector2Int>& cells, std::vector<GoalData> goals)
    : m_goals(std::move(goals)), m_slotData(cells.begin(), cells.end()) {}

bool StageData::IsFollowCamera() const {
    // One following goal is enough; without goals the answer is false.
    return std::ranges::any_of(m_goals, &GoalData::Follow);
}

bool StageData::BelongsToStage(Vector2Int coords) const {
    // A linear search, so the cost of each lookup grows with the stage.
    return std::ranges::find(m_slotData, coords, &SlotData::Coords) != m_slotData.end();
}

int StageData::CountSlotsInDirection(Vector2Int origin, Direction direction, int count) const {
    const Vector2Int step = AsVector2Int(direction);
    // A zero step would test `origin` again and again, and the loop below would never end if that
    // cell is in the stage.
    if (step == Vector2Int()) {
        return count;
    }
    // `origin` itself is neither tested nor counted. With cells at x = 1, 2 and 4, going right
    // from x = 0 adds 2 and stops at the gap at 3.
    for (Vector2Int next = origin + step; BelongsToStage(next); next += step) {
        ++count;
    }
    return count;
}

StageData::Boundary StageData::GetBoundaries() const {
    if (m_slotData.empty()) {
        return {};
    }
    // Starting from a real cell and not from zero keeps the origin out of the bounds: cells at x =
    // 3 to 5 give `minX` 3, not 0.
    Vector2Int min = m_slotData.front().Coords();
    Vector2Int max = min;
    for (const SlotData& slot : m_slotData) {
        min = glm::min(min, slot.Coords());
        max = glm::max(max, slot.Coords());
    }
    return {min.x, max.x, min.y, max.y};
}

void StageData::Describe(Host::Fields& fields) {
    fields("m_goals", m_goals);
    fields("m_slotData", m_slotData);
}

} // namespace Vesk::Data
