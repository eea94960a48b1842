/*
 * Tracks progress towards one goal by listening to the objectives listed in the data of its kind,
 * and turns their events into goal events. Objectives without completeness are summed and compared
 * with the counter, while one with completeness settles the goal by itself. Goals of the same kind
 * can be merged in: their numbers join the totals, and their events are passed on as events of
 * this goal. Goal events are raised only while the board is in play.
 */
#include "engine/goals/Goal.h"

#include "engine/board/Board.h"
#include "engine/data/ObjectiveTypeData.h"
#include "engine/events/MatchEvents.h"
#include "engine/goals/Objective.h"
#include "engine/goals/Rotation.h"
#include "support/Algorithms.h"
#include "support/Exceptions.h"

#include <fmt/format.h>

namespace Vesk::Goals {

// The initialisers read m_data because the parameter has been moved from, and m_totalCount relies
// on m_objectiveCount being declared before it. A negative counter is taken as 0.
Goal::Goal(Board& board, Data::GoalData data, const CanUpdate& canUpdate)
    : m_board(board), m_data(std::move(data)), m_objectiveCount(std::max(m_data.Counter(), 0)),
      m_totalCount(m_objectiveCount) {
    if (m_data.Goal() == nullptr) {
        throw Support::ArgumentNullException("A goal needs a kind.");
    }
    for (const auto& entry : Type().Objectives()) {
        auto objective =
            entry ? ObjectiveFactory::GenerateObjective(board, *entry, m_data.Counter(), canUpdate) : nullptr;
        if (!objective) {
            continue;
        }
        objective->OnObjectiveUpdated.Add(this, &Goal::OnObjectiveUpdated);
        if (objective->HasCompleteness()) {
            objective->OnObjectiveCompleted.Add(this, &Goal::OnObjectiveCompleted);
            m_totalCount += objective->Total();
        }
        m_objectives.push_back(std::move(objective));
    }
}

int Goal::Remaining() const {
    int remaining = m_objectiveCount - m_currentCount;
    for (const auto& objective : m_objectives) {
        remaining += objective->HasCompleteness() ? objective->Remaining() : 0;
    }
    for (const auto& merged : m_mergedGoals) {
        remaining += merged->Remaining();
    }
    return remaining;
}

int Goal::Total() const {
    int total = m_totalCount;
    for (const auto& merged : m_mergedGoals) {
        total += merged->Total();
    }
    // Blockers that multiply can leave more to do than there was at the start.
    return std::max(total, Remaining());
}

std::string Goal::ToString() const {
    return GoalsOutput::GetFormattedGoal(Type().OutputFormat(), Current(), Total());
}

void Goal::OnObjectiveUpdated(IObjective& objective, IPiece*) {
    int count = 0;
    for (const auto& each : m_objectives) {
        count += each->HasCompleteness() ? 0 : each->CurrentCount();
    }
    // The stored count stops at the counter, but the test below uses the full sum. With a counter
    // of 10 and counts of 6 and 5, the sum is 11, m_currentCount becomes 10, and the goal
    // completes before its update is raised.
    m_currentCount = std::min(count, m_objectiveCount);
    if (!objective.HasCompleteness() && count >= m_objectiveCount) {
        OnObjectiveCompleted(objective);
    }
    RaiseUpdated(*this);
}

void Goal::OnObjectiveCompleted(IObjective&) {
    // The flag must be set before the event, since LevelGoals::GoalCompleted reads IsCompleted
    // while handling it.
    m_isCompleted = true;
    RaiseCompleted(*this);
}

bool Goal::IsInPlay() const {
    return m_board && !m_board->IsDestroyed();
}

// The argument is ignored: it is there so that the method can also handle the event of a merged
// goal, and listeners then receive this goal instead.
void Goal::RaiseCompleted(IGoal&) {
    if (IsInPlay()) {
        m_board->Events().Goal.OnCompleted();
        OnGoalCompleted.Raise(*this);
    }
}

void Goal::RaiseUpdated(IGoal&) {
    if (IsInPlay()) {
        m_board->Events().Goal.OnUpdated();
        OnGoalUpdated.Raise(*this);
    }
}

ISlot* Goal::GetTargetSlot(Vector2Int origin, int randomOffset, const IsValidSlot& isValid) {
    for (const int index : Rotation(randomOffset, Support::Count(m_objectives))) {
        if (ISlot* target = m_objectives[index]->GetTargetSlot(origin, randomOffset, isValid)) {
            return target;
        }
    }
    return nullptr;
}

void Goal::Merge(std::shared_ptr<IGoal> goal) {
    // Kinds are compared by address, so only the very same data object matches. A goal of another
    // kind is not kept.
    if (&goal->Type() == &Type()) {
        goal->OnGoalUpdated.Add(this, &Goal::RaiseUpdated);
        goal->OnGoalCompleted.Add(this, &Goal::RaiseCompleted);
        m_mergedGoals.push_back(std::move(goal));
    }
}

bool Goal::AllMergedCompleted() const {
    return std::ranges::all_of(m_mergedGoals, &IGoal::IsCompleted);
}

void Goal::Dispose() {
    // Emptying the list first keeps a second call from disposing the objectives again.
    for (const auto& objective : std::exchange(m_objectives, {})) {
        objective->Dispose();
    }
    // LevelGoals disposes only the goals it lists, so merged ones are reached through this loop.
    for (const auto& merged : m_mergedGoals) {
        merged->Dispose();
    }
    OnGoalCompleted.Clear();
    OnGoalUpdated.Clear();
}

std::string GoalsOutput::GetFormattedGoal(GoalOutputFormat format, int current, int total) {
    return GetFormattedGoal(format, current, total, [](int number) { return fmt::format("{}", number); });
}

std::string GoalsOutput::GetFormattedGoal(GoalOutputFormat format, int current, int total,
                                          const std::function<std::string(int)>& number) {
    // For 3 of 10 the texts are "3 - 10", "3", "7" and, by default, "3 / 10".
    switch (format) {
    case GoalOutputFormat::Current_Hyphen_Total: return fmt::format("{} - {}", number(current), number(total));
    case GoalOutputFormat::Current: return number(current);
    case GoalOutputFormat::Remaining: return number(total - current);
    default: return fmt::format("{} / {}", number(current), number(total));
    }
}

std::array<std::string_view, 4> GoalsOutput::GetGoalOutputArray() {
    // A division slash, since a plain one would open a submenu in a list of choices.
    return {"Current \u2215 Total", "Current - Total", "Current", "Remaining"};
}

} // namespace Vesk::Goals
