#pragma once

#include "engine/data/GoalData.h"
#include "engine/goals/IGoal.h"

#include <array>
#include <functional>
#include <string>

namespace Vesk::Goals {

/// A kind of goal with an amount to reach. It raises its completion again whenever a later change still meets it.
class Goal final : public IGoal {
public:
    /// `canUpdate` gates all its objectives. Throws for data without a kind.
    Goal(Board& board, Data::GoalData data, const CanUpdate& canUpdate = {});

    [[nodiscard]] const Data::Goals::GoalTypeData& Type() const override { return *m_data.Goal(); }
    [[nodiscard]] int Remaining() const override;
    [[nodiscard]] int Current() const override { return Total() - Remaining(); }
    [[nodiscard]] int Total() const override;
    [[nodiscard]] bool IsCompleted() const override { return m_isCompleted; }
    [[nodiscard]] const std::vector<std::shared_ptr<IObjective>>& Objectives() const override { return m_objectives; }
    [[nodiscard]] const Host::SceneObject* Template() const override { return Type().Template(); }
    [[nodiscard]] std::string ToString() const override;

    ISlot* GetTargetSlot(Vector2Int origin, int randomOffset, const IsValidSlot& isValid) override;
    void Merge(std::shared_ptr<IGoal> goal) override;
    [[nodiscard]] bool AllMergedCompleted() const override;
    void Dispose() override;

private:
    void OnObjectiveUpdated(IObjective& objective, IPiece* piece);
    void OnObjectiveCompleted(IObjective& objective);
    [[nodiscard]] bool IsInPlay() const;
    void RaiseCompleted(IGoal& cause);
    void RaiseUpdated(IGoal& cause);

    Support::Ref<Board> m_board;
    Data::GoalData m_data;
    std::vector<std::shared_ptr<IObjective>> m_objectives;
    std::vector<std::shared_ptr<IGoal>> m_mergedGoals;
    int m_objectiveCount;
    int m_currentCount = 0;
    int m_totalCount;
    bool m_isCompleted = false;
};

namespace GoalsOutput {

[[nodiscard]] std::string GetFormattedGoal(GoalOutputFormat format, int current, int total);
/// The same text with each number written by `number`, as a view writes it for the player's language.
[[nodiscard]] std::string GetFormattedGoal(GoalOutputFormat format, int current, int total,
                                           const std::function<std::string(int)>& number);
/// A label for each format, in their order.
[[nodiscard]] std::array<std::string_view, 4> GetGoalOutputArray();

} // namespace GoalsOutput

} // namespace Vesk::Goals
