/*
 * Subscribes a belt cell to two board events and turns them into reports to its conveyor group. A
 * move made while the board is idle is reported when the board next starts idling, one made while
 * it is busy at once. Dispose ends both subscriptions.
 */
#include "engine/modifiers/ConveyorBelt.h"

#include "engine/board/Board.h"
#include "engine/events/MatchEvents.h"
#include "engine/modifiers/ConveyorController.h"

namespace Vesk::Modifiers {

ConveyorBelt::ConveyorBelt(const Data::Modifiers::ModifierTypeData& type, const Data::Modifiers::ConveyorBeltData& data,
                           ISlot& slot, Board& board)
    : BaseModifier(type, board), m_data(Data::Retain(&data)), m_origin(slot),
      m_destination(data.IsTail() ? nullptr : slot.GetNeighbor(data.GetDirection())) {
    board.Events().Board.StartedIdling.Add(this, &ConveyorBelt::OnBoardStartedIdling);
    board.Events().Board.Destabilized.Add(this, &ConveyorBelt::OnBoardMoveDone);
}

void ConveyorBelt::Dispose() {
    m_board.Events().Board.StartedIdling.Remove(this, &ConveyorBelt::OnBoardStartedIdling);
    m_board.Events().Board.Destabilized.Remove(this, &ConveyorBelt::OnBoardMoveDone);
}

void ConveyorBelt::OnBoardStartedIdling(bool destabilizeStartedByMovement) {
    if (destabilizeStartedByMovement) {
        Report();
    }
}

void ConveyorBelt::OnBoardMoveDone(bool byMovement, bool wasBoardIdling) {
    if (byMovement && !wasBoardIdling) {
        Report();
    }
}

void ConveyorBelt::Report() {
    // Reports even without a piece or a destination, because the group counts reports and moves
    // nothing until each of its belts has sent one.
    if (const auto group = m_board.Conveyors().GetConveyorGroup(GetConveyorGroup())) {
        group->EnqueueMovement(m_origin, m_destination);
    }
}

} // namespace Vesk::Modifiers
