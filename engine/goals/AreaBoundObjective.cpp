/*
 * Tracks a goal that counts pieces inside a tagged area of the board. Internal objectives
 * recognise the wanted pieces and report each one here, where its cells inside the area are added
 * up until the total is reached. Completion may then lock the board, wait for it to come to rest
 * and for a short delay, and have the area removed, after which the player may move again. The
 * area is copied, and refreshed whenever the areas are resized.
 */
#include "engine/goals/AreaBoundObjective.h"

#include "engine/board/Board.h"
#include "engine/board/IPiece.h"
#include "engine/data/ObjectiveTypeData.h"
#include "engine/events/MatchEvents.h"
#include "engine/modifiers/GoalAreaController.h"
#include "engine/modifiers/TaggedGoalArea.h"
#include "host/Console.h"
#include "host/Random.h"
#include "support/Algorithms.h"

namespace Vesk::Goals {

namespace {

/// From the board's coming to rest until the completed area goes.
constexpr float kRedimensionDelay = 0.5f;

} // namespace

AreaBoundObjective::AreaBoundObjective(Board& board, const Data::Goals::AreaBoundTypeData& objectiveData,
                                       CanUpdate canUpdate)
    : CompletenessObjective(board, std::move(canUpdate)), m_objectiveData(objectiveData) {
    Modifiers::GoalAreaController& areas = board.GetGoalAreaController();
    const Modifiers::TaggedGoalArea* area = areas.FindByTag(objectiveData.AreaTag());
    if (area == nullptr) {
        Host::LogError("No goal area has the tag \"" + objectiveData.AreaTag() + "\".");
        return;
    }
    m_area = area->Area();
    m_totalCount = area->Counter();
    areas.GoalAreasResized.Add(this, &AreaBoundObjective::OnGoalAreasResized);
    // The internal objectives get a counter of 0 and so never stop by themselves; the limit is
    // kept here. An entry that is null or yields no objective is left out with a warning.
    for (const auto& entry : area->InternalGoalObjectives()) {
        if (auto objective = entry ? ObjectiveFactory::GenerateSubObjective(board, *entry, 0, {}, this) : nullptr) {
            m_internalObjectives.push_back(std::move(objective));
        } else {
            Host::LogWarning("The goal area \"" + objectiveData.AreaTag() + "\" can only count destroyed pieces.");
        }
    }
}

void AreaBoundObjective::Dispose() {
    // The member is emptied first, so nothing that runs during the loop finds a half-disposed
    // list.
    for (const auto& objective : std::exchange(m_internalObjectives, {})) {
        objective->Dispose();
    }
    CompletenessObjective::Dispose();
}

int AreaBoundObjective::CountCellsInside(const ISlot& slot, const IPiece& piece) const {
    Modifiers::CellArea footprint{slot.Coords(), {1, 1}};
    if (const IBigPiece* big = piece.AsBigPiece()) {
        // The footprint starts at the piece's lowest x and highest y. A 2x2 piece reported from
        // (5, 3) with internal coords (1, 0) starts at (5 - 1, 3 - 0 + 1) = (4, 4).
        footprint = {slot.Coords() - big->InternalCoords() + Vector2Int(0, big->Size().y - 1), big->Size()};
    }
    return static_cast<int>(std::ranges::count_if(
        footprint.Slots(m_board), [this](const ISlot* cell) { return cell->IsActive() && Covers(cell->Coords()); }));
}

void AreaBoundObjective::OnInternalObjectiveUpdated(const ISlot& slot, IPiece& piece) {
    const int cells = !m_hasCompleted && MayCount() ? CountCellsInside(slot, piece) : 0;
    if (cells == 0) {
        return;
    }
    const auto pin = Pin();
    // A big piece can overshoot the total: 9 of 10 plus 4 cells gives 13, hence the >= below.
    m_currentCount += cells;
    m_hasCompleted = m_currentCount >= m_totalCount;
    // Kept from before the raise. If a handler brings in another piece that completes the goal,
    // that inner call completes it, and this one must not do so again.
    const bool completesNow = m_hasCompleted;
    OnObjectiveUpdated.Raise(*this, &piece);
    if (completesNow && IsInPlay()) {
        CompleteObjective();
    }
}

void AreaBoundObjective::OnGoalAreasResized() {
    if (const auto* area = m_board.GetGoalAreaController().FindByTag(m_objectiveData.AreaTag())) {
        m_area = area->Area();
    }
}

void AreaBoundObjective::CompleteObjective() {
    // From here on the area keeps its last known shape.
    m_board.GetGoalAreaController().GoalAreasResized.Remove(this, &AreaBoundObjective::OnGoalAreasResized);
    OnObjectiveCompleted.Raise(*this);
    if (m_objectiveData.ForceResizeOthersWhenCompleted() && IsInPlay()) {
        m_board.SetIsInteractable(false);
        m_board.Events().Board.StartedIdling.Add(this, &AreaBoundObjective::OnBoardIdling);
    }
}

void AreaBoundObjective::OnBoardIdling(bool) {
    // Removed at once, so that the routine starts only once per completion.
    m_board.Events().Board.StartedIdling.Remove(this, &AreaBoundObjective::OnBoardIdling);
    m_board.RunLogicRoutine(AwaitRedimension());
}

Support::Coroutine AreaBoundObjective::AwaitRedimension() {
    co_yield Utils::WaitForTime(kRedimensionDelay);
    // Captures the board and not the objective, as the callback may be handed on and run later.
    const Callback unlock = Support::Weakly(&m_board, [&board = m_board] { board.SetIsInteractable(true); });
    Modifiers::GoalAreaController& areas = m_board.GetGoalAreaController();
    // Another goal on the same area may have removed it already.
    if (areas.FindByTag(m_objectiveData.AreaTag()) == nullptr) {
        unlock();
    } else {
        areas.RemoveAreaAndRedimension(m_objectiveData.AreaTag(), unlock);
    }
}

ISlot* AreaBoundObjective::GetTargetSlot(Vector2Int origin, int randomOffset, const IsValidSlot& isValid) {
    SlotList candidates;
    for (const auto& objective : m_internalObjectives) {
        ISlot* target = objective->GetTargetSlot(origin, randomOffset, isValid);
        if (target != nullptr && Covers(target->Coords())) {
            candidates.push_back(target);
        }
    }
    return candidates.empty() ? nullptr : candidates[Host::GetRandom().Range(0, Support::Count(candidates))];
}

} // namespace Vesk::Goals
