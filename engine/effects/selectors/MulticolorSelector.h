#pragma once

#include "engine/data/BlockerTypeData.h"
#include "engine/data/PieceTypeData.h"
#include "engine/effects/SelectorData.h"

namespace Vesk::Data::Piece {

/// Takes every piece of one or two colours, one after the other in column order.
/// Where the firing piece lacks a colour, the most common one on the board stands in.
class MulticolorSelector final : public SelectorData {
public:
    void Run(const IPiece* piece, Vector2Int coords, Board& board, Selection& selection, int widthOffset,
             int heightOffset) const override;
    void Run(const IPiece* piece, std::span<const Vector2Int> cells, Board& board, Selection& selection) const override;
    void Describe(Host::Fields& fields) override;

private:
    [[nodiscard]] std::vector<int> ColorsFor(const IPiece* piece, const Board& board) const;

    bool m_useSelfColor = false;
    bool m_useTargetColor = false;
    /// Overrules both of these.
    int m_useSpecificColor = kNoColor;
    AssetList<PieceTypeData> m_forbiddenPieces;
    AssetList<Blocker::BlockerTypeData> m_forbiddenBlockers;
};

/// The cells that a multicolour selector may take.
struct MulticolorSelectorFilter {
    std::vector<int> colors;
    const AssetList<PieceTypeData>& forbiddenPieces;
    const AssetList<Blocker::BlockerTypeData>& forbiddenBlockers;

    [[nodiscard]] bool RunOnOneSlot(const ISlot& slot) const;
};

} // namespace Vesk::Data::Piece
