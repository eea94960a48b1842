/*
 * Selects the cell that fires, then sweeps the board for pieces whose colour is on a list worked
 * out from the firing piece. The list is built once, before the sweep, and a filter judges each
 * cell by it and by the forbidden pieces and blockers. The selected flag set on a chosen cell also
 * makes the filter refuse it from then on.
 */
#include "engine/effects/selectors/MulticolorSelector.h"

#include "engine/board/Board.h"
#include "engine/board/IPiece.h"
#include "engine/board/ISlot.h"
#include "host/assets/Fields.h"
#include "support/Algorithms.h"

namespace Vesk::Data::Piece {

void MulticolorSelector::Run(const IPiece* piece, Vector2Int coords, Board& board, Selection& selection, int,
                             int) const {
    ISlot* origin = board.GetSlot(coords);
    if (origin == nullptr) {
        return;
    }
    // The origin joins as group 0 whatever its colour.
    origin->SetIsSelected(true);
    selection.Add(*origin, 0);

    const MulticolorSelectorFilter filter{ColorsFor(piece, board), m_forbiddenPieces, m_forbiddenBlockers};
    for (ISlot* slot : board.GetSlotsWithPiece(nullptr, kNoColor, true, false, false)) {
        if (!selection.Holds(*slot) && filter.RunOnOneSlot(*slot)) {
            slot->SetIsSelected(true);
            slot->TryToCacheSpreadModifier(origin->SpreadModifier());
            selection.AddAlone(*slot);
        }
    }
}

void MulticolorSelector::Run(const IPiece* piece, std::span<const Vector2Int> cells, Board& board,
                             Selection& selection) const {
    // One sweep already covers the board, so only the first cell serves as origin.
    if (!cells.empty()) {
        Run(piece, cells.front(), board, selection, 0, 0);
    }
}

// With no specific colour and both flags off the list is empty, so nothing but the origin is
// selected.
std::vector<int> MulticolorSelector::ColorsFor(const IPiece* piece, const Board& board) const {
    if (m_useSpecificColor != kNoColor) {
        return {m_useSpecificColor};
    }
    int self = piece != nullptr ? piece->Color() : kNoColor;
    const int target = piece != nullptr ? piece->TargetColor() : kNoColor;
    std::vector<int> colors;
    if (m_useSelfColor) {
        self = self != kNoColor ? self : board.GetMostCommonColor(target);
        colors.push_back(self);
    }
    if (m_useTargetColor) {
        colors.push_back(target != kNoColor && target != self ? target : board.GetMostCommonColor(self));
    }
    return colors;
}

void MulticolorSelector::Describe(Host::Fields& fields) {
    fields("m_useSelfColor", m_useSelfColor);
    fields("m_useTargetColor", m_useTargetColor);
    fields("m_useSpecificColor", m_useSpecificColor);
    fields("m_forbiddenPieces", m_forbiddenPieces);
    fields("m_forbiddenBlockers", m_forbiddenBlockers);
}

bool MulticolorSelectorFilter::RunOnOneSlot(const ISlot& slot) const {
    const PieceTypeData* type = slot.PieceType();
    return slot.IsActive() && !slot.IsTargeted() && !slot.IsSelected() && type != nullptr && type->Colored() &&
           Support::Contains(colors, slot.Color()) && !Holds(forbiddenPieces, type) &&
           Board::GetBlockerInSlot(&slot, forbiddenBlockers) == nullptr;
}

} // namespace Vesk::Data::Piece
