#pragma once

#include "engine/data/PieceTypeData.h"
#include "engine/data/WeightedColors.h"
#include "engine/effects/ABlockerBehaviour.h"

namespace Vesk::Data::Blocker {

/// Makes the cells that its blockers start on a pen for pieces of one kind, which it adds and moves about after moves.
/// The blocker that was made last drives the whole pen, and the pen ends with it.
class PieceSpawner final : public ABlockerBehaviour {
public:
    void Enable(Board& board, IBlocker& blocker) const override;
    void Initialize(Board& board, IBlocker& blocker, Matches::IColorValidator& colorValidator) const override;
    void OnStartedIdling(Board& board, IBlocker& blocker, bool destabilizeStartedByMovement) const override;
    void OnMoveDone(Board& board, IBlocker& blocker, bool byMovement, bool isBoardStable) const override;
    void OnBlockerViewDispose(IBlocker& blocker, Board& board) const override;

    bool BlockContainPiece(const ISlot& origin, const IPiece* piece, IBlocker& blocker) const override;
    /// A match of the piece's colour activates the piece, and never breaks the pen.
    bool EvaluateBreakingRules(IBlocker& blocker, bool isEffect, int matchColor,
                               const ISlot* adjacentSlot) const override;

    void Describe(Host::Fields& fields) override;

private:
    struct Pen;

    [[nodiscard]] bool IsControl(const IBlocker& blocker) const;
    [[nodiscard]] int MinimumAmount() const { return std::min(m_minimumAmount, m_maxConcurrent); }
    void SpawnPieces(Board& board) const;
    void Update(Board& board) const;
    /// Moves on the pieces whose stay has ended, and answers how many the pen holds.
    int RelocatePieces(Board& board) const;
    void AddPieces(Board& board, int count) const;
    /// Answers the cell that got the piece, or null.
    ISlot* SpawnPiece(Board& board, int color) const;

    Host::AssetPtr<Piece::PieceTypeData> m_targetType;
    /// Without any, a piece gets a colour that makes no match.
    ColorWeightedList m_colors;
    int m_maxConcurrent = 0;
    int m_minimumAmount = 0;
    /// The moves for which a piece stays in one cell; 0 for ever.
    int m_blockerRelocateDelay = 0;
};

} // namespace Vesk::Data::Blocker
