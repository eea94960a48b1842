#pragma once

#include "engine/board/Forward.h"
#include "host/assets/Stored.h"

#include <span>
#include <vector>

namespace Vesk::Data::Piece {

/// What a selector hands to the action and the animations of its effect.
struct Selection {
    /// The cells that the action works on, in the order in which it reaches them.
    SlotList selected;
    /// The cells that the presentation treats as hit.
    SlotList areaOfEffect;
    /// The group of each selected cell. Cells of one group are hit together.
    std::vector<int> ordered;

    [[nodiscard]] bool Holds(const ISlot& slot) const;
    void Add(ISlot& slot, int group);
    /// Gives the cell a group of its own.
    void AddAlone(ISlot& slot);
    /// Ignores a missing cell and one that is there already.
    void AddToArea(ISlot* slot);
};

/// The part of an effect that chooses cells. It finishes within the call, and marks the cells until they are reset.
class SelectorData : public Host::Asset {
public:
    /// Selects around one cell. An offset of 1 says that it is the lower left of a group one cell wider or higher.
    virtual void Run(const IPiece* piece, Vector2Int coords, Board& board, Selection& selection, int widthOffset,
                     int heightOffset) const = 0;
    /// Selects for all the cells of whatever fires.
    virtual void Run(const IPiece* piece, std::span<const Vector2Int> cells, Board& board,
                     Selection& selection) const = 0;

    /// Clears the marks on these cells, whoever set them.
    virtual void ResetSelected(const SlotList& selected) const;

    // Previews of the reach around the centre of a grid, in column order. Empty when it depends on the board.
    [[nodiscard]] virtual std::vector<bool> GetEffectRange(Vector2Int /*gridSize*/) const { return {}; }
    [[nodiscard]] virtual std::vector<bool> GetAreaOfEffectRange(Vector2Int /*gridSize*/) const { return {}; }
};

/// The kind of spread on the last of these cells that has one, or null.
[[nodiscard]] const Modifiers::ModifierTypeData* LastSpreadIn(std::span<const Vector2Int> cells, const Board& board);

} // namespace Vesk::Data::Piece
