#pragma once

#include "engine/board/Forward.h"

namespace Vesk::Modifiers {

/// A rectangle of cells that reaches right and down from its top left cell.
struct CellArea {
    Vector2Int topLeft;
    Vector2Int size;

    /// The lower left cell.
    [[nodiscard]] Vector2Int Min() const { return {topLeft.x, topLeft.y - size.y + 1}; }
    /// Also where the board has no cell.
    [[nodiscard]] bool Contains(Vector2Int coords) const;
    /// The cells that exist, column by column from the left, each from the top.
    [[nodiscard]] SlotList Slots(const Board& board) const;
    /// The way from the centre of the top left cell to that of the rectangle.
    [[nodiscard]] Host::Vector3 CenterOffset(Host::Vector2 slotSize) const;

    bool operator==(const CellArea&) const = default;
};

} // namespace Vesk::Modifiers
