#pragma once

#include "engine/goals/Objective.h"

namespace Vesk::Data::Goals {
class DestroyBlockerTypeData;
} // namespace Vesk::Data::Goals

namespace Vesk::Goals {

/// Counts the activated pieces that it claims, and marks them so that they leave as collected ones.
class PieceObjective : public Objective {
public:
    ISlot* GetTargetSlot(Vector2Int origin, int randomOffset, const IsValidSlot& isValid) override;

protected:
    /// A counter of 0 sets no limit. With a parent, only the pieces inside its area are marked.
    PieceObjective(Board& board, const Data::Piece::PieceTypeData* pieceType, int color, int counter,
                   CanUpdate canUpdate, IParentObjective* parent);

    const Data::Piece::PieceTypeData* m_pieceType;
    int m_objectiveColor;

private:
    [[nodiscard]] virtual bool Claims(const IPiece& piece) const = 0;
    [[nodiscard]] bool Wants(const IPiece& piece) const;
    [[nodiscard]] bool CollectedByParentObjective(const ISlot& slot) const;
    void PieceWillBeActivated(ISlot& slot, IPiece& piece);
    void PieceActivated(ISlot& slot, IPiece& piece);

    int m_limit;
    IParentObjective* m_parentObjective;
};

/// Claims the pieces of one kind, in one colour or with `kNoColor` in any.
class DestroyPieceObjective final : public PieceObjective {
public:
    DestroyPieceObjective(Board& board, const Data::Piece::PieceTypeData* pieceType, int color, int counter,
                          CanUpdate canUpdate, IParentObjective* parent)
        : PieceObjective(board, pieceType, color, counter, std::move(canUpdate), parent) {}

private:
    [[nodiscard]] bool Claims(const IPiece& piece) const override;
};

/// Claims the pieces of exactly one colour, so with `kNoColor` those that have none.
class DestroyColorObjective final : public PieceObjective {
public:
    DestroyColorObjective(Board& board, int color, int counter, CanUpdate canUpdate, IParentObjective* parent)
        : PieceObjective(board, nullptr, color, counter, std::move(canUpdate), parent) {}

private:
    [[nodiscard]] bool Claims(const IPiece& piece) const override;
};

/// Sums the scores of the activated pieces.
class ScoreObjective final : public Objective {
public:
    ScoreObjective(Board& board, CanUpdate canUpdate);

    ISlot* GetTargetSlot(Vector2Int origin, int randomOffset, const IsValidSlot& isValid) override;

private:
    void IncreaseScore(ISlot& slot, IPiece& piece);
};

/// Counts destroyed layers of some kinds, or with `DestroyAll` the cells that their sets still cover.
class DestroyBlockerObjective final : public Objective {
public:
    DestroyBlockerObjective(Board& board, const Data::Goals::DestroyBlockerTypeData& data, CanUpdate canUpdate);

    [[nodiscard]] int Remaining() const override { return m_blockersCount; }
    [[nodiscard]] int Total() const override { return m_blockersCount; }
    [[nodiscard]] bool IsCompleted() const override { return m_isCompleted; }
    [[nodiscard]] bool HasCompleteness() const override;

    ISlot* GetTargetSlot(Vector2Int origin, int randomOffset, const IsValidSlot& isValid) override;

private:
    void CountBlockersForCurrentStage();
    void UpdateCompleteness();
    void BlockerCreated(ISlot& slot, IBlocker& blocker, bool isGrowing);
    void BlockerDestroyed(ISlot& slot, IBlocker& blocker, bool isGrowing);

    const Data::Goals::DestroyBlockerTypeData& m_data;
    int m_blockersCount = 0;
    bool m_isCompleted = false;
};

} // namespace Vesk::Goals
