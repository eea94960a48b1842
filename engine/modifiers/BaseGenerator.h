#pragma once

#include "engine/modifiers/BaseModifier.h"

namespace Vesk::Modifiers {

/// Refills its cell whenever that is left empty, and lets the new piece fall in from outside.
class BaseGenerator : public BaseModifier {
public:
    bool RemoveView(ISlot& slot) override;

protected:
    using PieceType = Data::Piece::PieceTypeData;
    using BlockerType = Data::Blocker::BlockerTypeData;

    BaseGenerator(const Data::Modifiers::ModifierTypeData& type, bool groupFalling, ISlot& slot, Board& board);

    /// `color`, or for a coloured kind without one, any of the level's. Their weights do not count here.
    [[nodiscard]] int ChooseColor(const PieceType& type, int color);
    /// Whether a big piece may take the cells to the right of and below this one.
    [[nodiscard]] bool AvailableArea(Vector2Int size) const;
    /// A big piece destroys what it covers.
    void AddPiece(const PieceType& type, int color, Vector2Int size);
    void AddBlocker(const BlockerType& type);
    void ReportBadData(std::string_view problem) const;

private:
    /// Fills the empty cell. False when nothing came of it.
    virtual bool Produce() = 0;

    void GeneratePiece(ISlot& slot);
    void ResetCounter(ISlot& slot);
    void ClearArea(Vector2Int size);
    void ShiftPiece();
    void ShiftSlot(ISlot* slot, Direction fallDirection);

    ISlot& m_slot;
    bool m_groupFalling;
    /// Productions since the cell last came to rest.
    int m_generationCounter = 0;
};

} // namespace Vesk::Modifiers
