#pragma once

#include "engine/goals/IGoal.h"

namespace Vesk::Goals {

using GoalList = std::vector<std::shared_ptr<IGoal>>;

/// Goals that are met stage by stage.
class IGoalGroup : public Support::IDisposable {
public:
    /// The last open goal of the current stage has completed.
    Support::Event<> OnAllGoalsCompleted;

    /// One goal of each kind, in order of appearance; later ones of that kind are merged into it.
    [[nodiscard]] virtual const GoalList& Goals() const = 0;
    virtual void AddGoal(std::shared_ptr<IGoal> goal, int stage) = 0;
    /// The current stage has goals, and none of them is open.
    [[nodiscard]] virtual bool AllGoalsCompleted() const = 0;
    /// A cell that would help an open goal of the current stage, or null.
    virtual ISlot* GetTargetSlot(Vector2Int origin, int randomOffset, const IsValidSlot& isValid) = 0;
};

/// The goals of one build of a level.
class LevelGoals final : public IGoalGroup {
public:
    LevelGoals(const Level& level, int stages);

    [[nodiscard]] const GoalList& Goals() const override { return m_goals; }
    void AddGoal(std::shared_ptr<IGoal> goal, int stage) override;
    /// Merged goals included. Empty for a stage without any.
    [[nodiscard]] const GoalList& GetGoalsForStage(int stage) const;
    [[nodiscard]] bool AllGoalsCompleted() const override;
    ISlot* GetTargetSlot(Vector2Int origin, int randomOffset, const IsValidSlot& isValid) override;
    void Dispose() override;

private:
    struct Stage {
        GoalList goals;
        std::vector<const IGoal*> pending;
    };

    [[nodiscard]] const Stage& StageAt(int index) const;
    void GoalCompleted(IGoal& goal);

    const Level& m_level;
    GoalList m_goals;
    std::vector<Stage> m_stages;
};

} // namespace Vesk::Goals
