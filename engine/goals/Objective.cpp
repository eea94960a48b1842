/*
 * Gives objectives their shared checks and searches: whether the board is still in play, and which
 * cells an effect could aim at.
 */
#include "engine/goals/Objective.h"

#include "engine/board/Board.h"
#include "engine/goals/Rotation.h"
#include "support/Algorithms.h"

namespace Vesk::Goals {

bool Objective::IsInPlay() const {
    // Expiry is tested first, so a disposed objective does not touch its board.
    return !IsExpired() && !m_board.IsDestroyed();
}

ISlot* Objective::FirstValid(const SlotList& candidates, int offset, const IsValidSlot& isValid) {
    for (const int index : Rotation(offset, Support::Count(candidates))) {
        if (Accepts(isValid, *candidates[index])) {
            return candidates[index];
        }
    }
    return nullptr;
}

SlotList Objective::UntargetedSlots(int offset) const {
    const BoardModel& grid = m_board.GetBoardModel();
    SlotList slots;
    // With an offset of 1 on a grid of 3 by 2, the cell at x 1, y 1 is looked at first.
    for (const int x : Rotation(offset, grid.Width())) {
        for (const int y : Rotation(offset, grid.Height())) {
            if (ISlot* slot = grid.At(x, y); slot != nullptr && !slot->IsTargeted()) {
                slots.push_back(slot);
            }
        }
    }
    return slots;
}

} // namespace Vesk::Goals
