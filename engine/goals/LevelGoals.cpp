/*
 * Keeps the goals of a level by stage and reports when the current stage has none left open. Each
 * added goal goes into its stage, and also either into the list of kinds or, merged, into the
 * listed goal of its kind. Completion events then strike goals off the pending list of their
 * stage.
 */
#include "engine/goals/LevelGoals.h"

#include "engine/goals/Rotation.h"
#include "engine/level/Level.h"
#include "support/Algorithms.h"

namespace Vesk::Goals {

LevelGoals::LevelGoals(const Level& level, int stages) : m_level(level), m_stages(static_cast<std::size_t>(stages)) {}

void LevelGoals::AddGoal(std::shared_ptr<IGoal> goal, int stage) {
    // An invalid stage throws here, before the list or any goal has been changed.
    Stage& own = m_stages.at(static_cast<std::size_t>(stage));
    const auto listed = std::ranges::find(m_goals, &goal->Type(), [](const auto& each) { return &each->Type(); });
    if (listed != m_goals.end()) {
        (*listed)->Merge(goal);
    } else {
        m_goals.push_back(goal);
    }
    goal->OnGoalCompleted.Add(this, &LevelGoals::GoalCompleted);
    // The raw pointer has to be taken before the next line moves the goal away.
    own.pending.push_back(goal.get());
    own.goals.push_back(std::move(goal));
}

void LevelGoals::GoalCompleted(IGoal& goal) {
    const auto stage =
        std::ranges::find_if(m_stages, [&](const Stage& each) { return Support::Contains(each.pending, &goal); });
    // Goals can raise their completion repeatedly; one already struck off is found in no stage and
    // ends here.
    if (stage == m_stages.end()) {
        return;
    }
    // A listed goal also passes on the completions of those merged into it, which settle it only within its own stage.
    const bool isMet = std::ranges::any_of(
        stage->goals, [&](const auto& each) { return &each->Type() == &goal.Type() && each->IsCompleted(); });
    if (!isMet) {
        return;
    }
    Support::RemoveFirst(stage->pending, &goal);
    // A later stage may empty early. Nothing is raised for it here, but AllGoalsCompleted reports
    // it once that stage is current.
    if (stage->pending.empty() && stage - m_stages.begin() == m_level.CurrentStageIndex()) {
        OnAllGoalsCompleted.Raise();
    }
}

const LevelGoals::Stage& LevelGoals::StageAt(int index) const {
    // Static, so that the returned reference stays valid after the call.
    static const Stage kNoStage;
    return index >= 0 && index < Support::Count(m_stages) ? m_stages[index] : kNoStage;
}

const GoalList& LevelGoals::GetGoalsForStage(int stage) const {
    return StageAt(stage).goals;
}

bool LevelGoals::AllGoalsCompleted() const {
    const Stage& stage = StageAt(m_level.CurrentStageIndex());
    return !stage.goals.empty() && stage.pending.empty();
}

ISlot* LevelGoals::GetTargetSlot(Vector2Int origin, int randomOffset, const IsValidSlot& isValid) {
    const GoalList& goals = GetGoalsForStage(m_level.CurrentStageIndex());
    for (const int index : Rotation(randomOffset, Support::Count(goals))) {
        if (goals[index]->IsCompleted()) {
            continue;
        }
        if (ISlot* target = goals[index]->GetTargetSlot(origin, randomOffset, isValid)) {
            return target;
        }
    }
    return nullptr;
}

void LevelGoals::Dispose() {
    m_stages.clear();
    for (const auto& goal : std::exchange(m_goals, {})) {
        goal->Dispose();
    }
}

} // namespace Vesk::Goals
