/*
 * Turns a rectangle of cells into a coordinate test, a list of slots and a view offset, with y
 * growing upwards, so that lower rows have smaller y.
 */
#include "engine/modifiers/CellArea.h"

#include "engine/board/Board.h"

namespace Vesk::Modifiers {

bool CellArea::Contains(Vector2Int coords) const {
    // From {2, 5} with size {3, 2}, the cell {4, 4} gives {2, 1} and lies inside, while {5, 4}
    // gives x 3 and does not.
    const Vector2Int inside{coords.x - topLeft.x, topLeft.y - coords.y};
    return inside.x >= 0 && inside.y >= 0 && inside.x < size.x && inside.y < size.y;
}

SlotList CellArea::Slots(const Board& board) const {
    SlotList slots;
    for (int x = topLeft.x; x - topLeft.x < size.x && x < board.GetBoardModel().Width(); ++x) {
        for (int y = topLeft.y; topLeft.y - y < size.y && y >= 0; --y) {
            if (ISlot* slot = board.GetSlot({x, y})) {
                slots.push_back(slot);
            }
        }
    }
    return slots;
}

Host::Vector3 CellArea::CenterOffset(Host::Vector2 slotSize) const {
    return {slotSize * (Host::Vector2(size) - 1.0f) * Host::Vector2(0.5f, -0.5f), 0};
}

} // namespace Vesk::Modifiers
