#pragma once

#include "engine/board/Forward.h"

namespace Vesk {

/// The grid of a board. Column order is x outermost, row order is y outermost; row 0 is at the bottom.
class BoardModel {
public:
    BoardModel(int width, int height);
    ~BoardModel();

    [[nodiscard]] int Width() const { return m_size.x; }
    [[nodiscard]] int Height() const { return m_size.y; }
    [[nodiscard]] Vector2Int Size() const { return m_size; }

    [[nodiscard]] bool IsInside(Vector2Int coords) const {
        return coords.x >= 0 && coords.y >= 0 && coords.x < m_size.x && coords.y < m_size.y;
    }
    /// The place of a position in column order, for tables with an entry for each.
    [[nodiscard]] std::size_t IndexOf(Vector2Int coords) const {
        return static_cast<std::size_t>(coords.x * m_size.y + coords.y);
    }

    /// Null outside the grid and where the level has no cell.
    [[nodiscard]] ISlot* operator[](Vector2Int coords) const {
        return IsInside(coords) ? m_grid[IndexOf(coords)] : nullptr;
    }
    [[nodiscard]] ISlot* At(int x, int y) const { return (*this)[{x, y}]; }
    /// Puts a cell at its own coordinates, which must be free and inside the grid.
    ISlot& Add(std::unique_ptr<ISlot> slot);

    /// The existing cells in column order.
    [[nodiscard]] const SlotList& Slots() const { return m_byColumns; }
    /// The existing cells in row order.
    [[nodiscard]] const SlotList& SlotsInRowOrder() const { return m_byRows; }

    /// Every position in column order, with null where there is no cell.
    [[nodiscard]] auto begin() const { return m_grid.begin(); }
    [[nodiscard]] auto end() const { return m_grid.end(); }

private:
    Vector2Int m_size;
    SlotList m_grid;
    SlotList m_byColumns;
    SlotList m_byRows;
    std::vector<std::unique_ptr<ISlot>> m_owned;
};

} // namespace Vesk
