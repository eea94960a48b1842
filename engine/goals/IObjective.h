#pragma once

#include "engine/goals/IGoal.h"

namespace Vesk::Goals {

/// One thing that counts towards a goal. Always owned by a `shared_ptr`.
///
/// An objective without completeness only counts, and its goal compares the sum with its counter. One with completeness
/// brings a total of its own from the board, and completes the goal by itself.
class IObjective : public Support::IDisposable {
public:
    using ObjectiveCompleted = Support::Event<IObjective&>;
    /// The piece is null when no single piece caused the change.
    using ObjectiveUpdated = Support::Event<IObjective&, IPiece*>;

    ObjectiveCompleted OnObjectiveCompleted;
    ObjectiveUpdated OnObjectiveUpdated;

    [[nodiscard]] virtual int CurrentCount() const = 0;
    [[nodiscard]] virtual int Remaining() const = 0;
    [[nodiscard]] virtual int Total() const = 0;
    [[nodiscard]] virtual bool IsCompleted() const = 0;
    [[nodiscard]] virtual bool HasCompleteness() const = 0;

    /// A cell whose activation would help, or null. `randomOffset` is not negative.
    virtual ISlot* GetTargetSlot(Vector2Int origin, int randomOffset, const IsValidSlot& isValid) = 0;
};

/// An objective whose pieces travel somewhere, so that the camera can follow them.
class IDistanceObjective : public virtual Support::Object {
public:
    [[nodiscard]] virtual ISlot* GetClosestSlotToObjective() const = 0;
    [[nodiscard]] virtual ISlot* GetFurthestSlotToObjective() const = 0;
};

} // namespace Vesk::Goals
