#pragma once

#include "engine/data/Assets.h"
#include "engine/goals/IObjective.h"

namespace Vesk::Data {
class ObjectiveTypeData;
} // namespace Vesk::Data

namespace Vesk::Goals {

/// An objective that counts through others, within a part of the board.
class IParentObjective {
public:
    [[nodiscard]] virtual bool Covers(Vector2Int coords) const = 0;
    /// One of its objectives has counted a piece, which may have left that cell already.
    virtual void OnInternalObjectiveUpdated(const ISlot& slot, IPiece& piece) = 0;

protected:
    ~IParentObjective() = default;
};

/// An objective on a board. As it stands it has no completeness. It hears nothing more once it is disposed.
class Objective : public IObjective {
public:
    [[nodiscard]] int CurrentCount() const override { return m_currentCount; }
    [[nodiscard]] int Remaining() const override { return 0; }
    [[nodiscard]] int Total() const override { return 0; }
    [[nodiscard]] bool IsCompleted() const override { return false; }
    [[nodiscard]] bool HasCompleteness() const override { return false; }

    void Dispose() override { Expire(); }

protected:
    Objective(Board& board, CanUpdate canUpdate) : m_board(board), m_canUpdate(std::move(canUpdate)) {}

    /// False from the start of the board's teardown, which removes everything that could be counted.
    [[nodiscard]] bool IsInPlay() const;
    [[nodiscard]] bool MayCount() const { return IsInPlay() && (!m_canUpdate || m_canUpdate()); }

    [[nodiscard]] static bool Accepts(const IsValidSlot& isValid, ISlot& slot) { return !isValid || isValid(slot); }
    /// The first candidate from that offset on that the filter accepts.
    [[nodiscard]] static ISlot* FirstValid(const SlotList& candidates, int offset, const IsValidSlot& isValid);
    /// The cells that no effect aims at yet, with columns and rows both starting from that offset.
    [[nodiscard]] SlotList UntargetedSlots(int offset) const;

    Board& m_board;
    int m_currentCount = 0;

private:
    CanUpdate m_canUpdate;
};

/// An objective that is complete when it has counted up to a total of its own.
class CompletenessObjective : public Objective {
public:
    [[nodiscard]] int Remaining() const override { return std::max(m_totalCount - m_currentCount, 0); }
    [[nodiscard]] int Total() const override { return m_totalCount; }
    [[nodiscard]] bool IsCompleted() const override { return m_currentCount >= m_totalCount; }
    [[nodiscard]] bool HasCompleteness() const override { return true; }

protected:
    using Objective::Objective;

    int m_totalCount = 0;
};

namespace ObjectiveFactory {

/// Null for an unknown type.
[[nodiscard]] std::shared_ptr<IObjective> GenerateObjective(Board& board, const Data::ObjectiveTypeData& objectiveData,
                                                            int counter, const CanUpdate& canUpdate);
/// Null for anything but the objectives that count destroyed pieces.
[[nodiscard]] std::shared_ptr<IObjective> GenerateSubObjective(Board& board,
                                                               const Data::ObjectiveTypeData& objectiveData,
                                                               int counter, const CanUpdate& canUpdate,
                                                               IParentObjective* parent);

} // namespace ObjectiveFactory

} // namespace Vesk::Goals
