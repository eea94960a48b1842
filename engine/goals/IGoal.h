#pragma once

#include "engine/board/Forward.h"
#include "support/Event.h"

#include <string>

namespace Host {
class SceneObject;
} // namespace Host

namespace Vesk::Data::Goals {
class GoalTypeData;
} // namespace Vesk::Data::Goals

namespace Vesk::Goals {

class IObjective;

/// Whether an objective may count now. An empty one always allows it.
using CanUpdate = std::function<bool()>;
/// Filters the cells that an effect may aim at. An empty one accepts all.
using IsValidSlot = std::function<bool(ISlot&)>;

/// Something that the player has to reach, counted by its objectives.
class IGoal : public Support::IDisposable {
public:
    /// Comes before the update of the change that completes it.
    Support::Event<IGoal&> OnGoalCompleted;
    Support::Event<IGoal&> OnGoalUpdated;

    [[nodiscard]] virtual const Data::Goals::GoalTypeData& Type() const = 0;
    [[nodiscard]] virtual int Remaining() const = 0;
    [[nodiscard]] virtual int Current() const = 0;
    [[nodiscard]] virtual int Total() const = 0;
    [[nodiscard]] virtual bool IsCompleted() const = 0;
    [[nodiscard]] virtual const std::vector<std::shared_ptr<IObjective>>& Objectives() const = 0;
    /// How the kind is shown to the player.
    [[nodiscard]] virtual const Host::SceneObject* Template() const = 0;
    /// The counter, in the format of its kind.
    [[nodiscard]] virtual std::string ToString() const = 0;

    /// A cell whose activation would bring the goal nearer, or null.
    virtual ISlot* GetTargetSlot(Vector2Int origin, int randomOffset, const IsValidSlot& isValid) = 0;
    /// Counts a later goal of the same kind as a part of this one.
    virtual void Merge(std::shared_ptr<IGoal> goal) = 0;
    [[nodiscard]] virtual bool AllMergedCompleted() const = 0;
};

} // namespace Vesk::Goals
